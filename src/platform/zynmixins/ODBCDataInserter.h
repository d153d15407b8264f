#pragma once
// Inserts tuples through a prepared INSERT with parameter arrays (SQL_ATTR_PARAMSET_SIZE): rows are
// gathered into column-wise buffers and sent a batch at a time inside one transaction, committed by
// Commit. A failed row throws with the driver's diagnostics; nothing is committed then.

#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/TupleSink.h"
#include "platform/zynmixins/ODBCStatement.h"

#include <memory>
#include <vector>

class ODBCConnection;

class ODBCDataInserter : public TupleSink {
public:
    static constexpr std::size_t kDefaultBatchRows = 1000;

    // insertSql has one '?' per column, in the order of columns; their local types choose the
    // parameter types.
    ODBCDataInserter(ODBCConnection& connection, const TString& insertSql, const MetadataRecordList& columns,
                     std::size_t batchRows = kDefaultBatchRows);
    ~ODBCDataInserter() override;

    void InsertTuple(const TupleRef& tuple) override;
    void Commit() override;
    std::uint64_t GetRowCount() const { return m_rows; }

private:
    void Flush();

    ODBCConnection& m_connection;
    std::unique_ptr<ODBCStatement> m_statement;
    std::vector<DataType> m_types;
    std::size_t m_batchRows;
    std::vector<TupleRef> m_pending;
    std::uint64_t m_rows = 0;
    bool m_inTransaction = false;
    bool m_committed = false;
};
