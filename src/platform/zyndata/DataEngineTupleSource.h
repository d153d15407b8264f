#pragma once
// The rows of a data-engine query, read from the prepared statement one step at a time: only the
// current row is in memory. The first step runs at construction, so a failing query fails there.

#include "platform/zyndata/DataEngineStatement.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/ProtocolTupleSource.h"

#include <vector>

class DataEngineTupleSource : public ProtocolTupleSource {
public:
    // With columns, their number must be the statement's and values are read as their types. Without,
    // the columns are the statement's: named as in the result, typed by the declared type of a table
    // column or else by the first row's value (text when there is none).
    DataEngineTupleSource(DataEngineStatement statement, std::vector<MetadataRecord> columns);

    bool HasMoreTuples() override;
    TupleRef NextTuple() override;
    // Frees the statement; the source then has no more rows.
    void Shutdown() override;

    // The OLE DB type code that data-engine columns of a type report (20, 5, 130, 135, 11, 133).
    static long RemoteTypeOf(DataType type);
    // A column record as the data engine describes its columns: class column, the name as remote
    // name and local name, the type's remote type, binary collation for text.
    static MetadataRecord MakeColumn(const TString& name, DataType type);

private:
    DataEngineStatement m_statement;
    std::vector<DataType> m_types;
    std::vector<Collation> m_collations;
    bool m_hasRow = false;
    bool m_needStep = false;
};
