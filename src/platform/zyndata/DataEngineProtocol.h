#pragma once
// The data engine's side of the protocol interface: queries, table metadata, tables and bulk inserts
// over one DataEngineDatabase. Every table and column name is quoted (DataEngineDatabase::
// QuoteIdentifier), so a name can never change the statement.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyncore/TString.h"
#include "platform/zyndata/DataEngineDatabase.h"
#include "platform/zyndata/MetadataRecord.h"
#include "platform/zyndata/TupleSink.h"
#include "platform/zyndata/TupleSource.h"
#include "platform/zynsys/RefCntObject.h"

#include <vector>

class DataEngineProtocol : public RefCntObject {
public:
    explicit DataEngineProtocol(DataEngineDatabaseRef db);

    const DataEngineDatabaseRef& GetDatabase() const noexcept { return m_db; }

    // A streaming source over the statement (DataEngineTupleSource), or null for a statement that
    // returns no columns, which has then run. Throws DataSourceException for SQL the engine refuses.
    TupleSourceRef RunQuery(const TString& sql, const std::vector<MetadataRecord>& columns);
    void ExecuteSQLImmediate(const TString& sql);

    // Appends the table's columns in their order (ordinal, nullability, binary collation for text).
    // Throws DataSourceException (TableNotFound) for a table that does not exist.
    void ReadMetadata(const QualifiedName& table, std::vector<MetadataRecord>& columns);
    // Columns are named as DataEngineInserter::ColumnName and typed by DeclaredTypeName; a column
    // whose nullability is NULLABLE_NO is NOT NULL.
    void CreateTable(const QualifiedName& table, const std::vector<MetadataRecord>& columns);
    // Nothing happens for a table that does not exist.
    void DropTable(const QualifiedName& table);
    // A DataEngineInserter for the table; the columns default to the source's.
    TupleSinkRef MakeDataInserter(const QualifiedName& table, const std::vector<MetadataRecord>& columns,
                                  const TupleSourceRef& source);

    // The tables and views of the main database, by name, as a source of one string column "name";
    // the engine's own tables and the extract's "_extract" table are left out.
    TupleSourceRef EnumerateTables();
    std::vector<QualifiedName> GetTableNames();

private:
    DataEngineDatabaseRef m_db;
};

using DataEngineProtocolRef = RefCntPtr<DataEngineProtocol>;
