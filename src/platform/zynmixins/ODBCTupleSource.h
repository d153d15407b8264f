#pragma once
// The rows of an executed ODBC statement as a tuple stream, read in blocks by ODBCResultReader. The
// source owns the statement and closes its cursor at the end, on Shutdown or when destroyed.

#include "platform/zyndata/ProtocolTupleSource.h"
#include "platform/zynmixins/ODBCResultReader.h"
#include "platform/zynmixins/ODBCStatement.h"

#include <memory>

class ODBCTupleSource : public ProtocolTupleSource {
public:
    explicit ODBCTupleSource(std::unique_ptr<ODBCStatement> statement,
                             std::size_t blockBytes = ODBCResultReader::kDefaultBlockBytes);
    ~ODBCTupleSource() override;

    bool HasMoreTuples() override;
    TupleRef NextTuple() override;
    void Shutdown() override;

    // The column descriptions of a reader's result (remote type = the ODBC SQL type).
    static MetadataRecordList ColumnsOf(const ODBCResultReader& reader);

private:
    std::unique_ptr<ODBCStatement> m_statement;
    std::unique_ptr<ODBCResultReader> m_reader;
    std::vector<DataValue> m_row;
    bool m_hasRow = false;
    bool m_checked = false;
};
