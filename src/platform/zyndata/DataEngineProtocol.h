#pragma once
// The data engine's protocol: queries, table metadata, tables and bulk inserts over one
// DataEngineDatabase. Every table and column name is quoted (DataEngineDatabase::QuoteIdentifier),
// so a name can never change the statement.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyncore/TString.h"
#include "platform/zyndata/DataEngineDatabase.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/TupleSink.h"
#include "platform/zyndata/TupleSource.h"

#include <vector>

class DataEngineProtocol : public Protocol {
public:
    // Throws the logic exception for a null database.
    explicit DataEngineProtocol(DataEngineDatabaseRef db, const ConnectionAttributes& attrs = {});

    const DataEngineDatabaseRef& GetDatabase() const noexcept { return m_db; }

    using ProtocolBase::RunQuery;
    // A streaming source over the statement (DataEngineTupleSource), or null for a statement that
    // returns no columns, which has then run. Throws DataSourceException for SQL the engine refuses.
    TupleSourceRef RunQuery(const TString& sql, const MetadataRecordList& columns);
    void ExecuteSQLImmediate(const TString& sql) override;

    using ProtocolBase::ReadMetadata;
    // Appends the table's columns in their order (ordinal, nullability, binary collation for text).
    // Throws DataSourceException (TableNotFound) for a table that does not exist.
    void ReadMetadata(const QualifiedName& table, MetadataRecordList& columns);
    // Columns are named as DataEngineInserter::ColumnName and typed by DeclaredTypeName; a column
    // whose nullability is NULLABLE_NO is NOT NULL.
    void CreateTable(const QualifiedName& table, const MetadataRecordList& columns);
    // Nothing happens for a table that does not exist.
    void DropTable(const QualifiedName& table);
    // A DataEngineInserter for the table (value i of each row into columns[i]).
    TupleSinkRef MakeDataInserter(const QualifiedName& table, const MetadataRecordList& columns) override;
    // The same; no columns means the source's.
    TupleSinkRef MakeDataInserter(const QualifiedName& table, const MetadataRecordList& columns,
                                  const TupleSourceRef& source);

    // The tables and views of the main database by name (Protocol::MakeEnumerateTablesTupleSource);
    // the engine's own tables and the extract's "_extract" table are left out. The filter is not read.
    TupleSourceRef EnumerateTables(const ConnectionAttributes& filter) override;
    using ProtocolBase::EnumerateTables;
    std::vector<QualifiedName> GetTableNames();

protected:
    TupleSourceRef RunQueryImpl(const Query& query, const MetadataRecordList& columns) override;

private:
    DataEngineDatabaseRef m_db;
};

using DataEngineProtocolRef = RefCntPtr<DataEngineProtocol>;
