/*
 * Turns table and query requests into SQLite statements on one shared DataEngineDatabase. Queries
 * come back as a DataEngineTupleSource that owns its statement, and inserts go through a
 * DataEngineInserter on the same database. Table metadata is read from SQLite's own catalog, and
 * ReadMetadata and CreateTable are near mirrors of each other: one maps declared types to
 * DataTypes, the other maps them back.
 */
#include "platform/zyndata/DataEngineProtocol.h"

#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/DataEngineInserter.h"
#include "platform/zyndata/DataEngineTupleSource.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLQuery.h"

namespace {

// An underscore is a wildcard in LIKE, so it is escaped: sqlite_stat1 is left out, but a table
// called sqlitedata is still listed.
constexpr char16_t kTablesQuery[] =
    u"SELECT name FROM main.sqlite_schema WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' "
    u"ESCAPE '\\' AND name <> '_extract' ORDER BY name";

} // namespace

DataEngineProtocol::DataEngineProtocol(DataEngineDatabaseRef db, const ConnectionAttributes& attrs)
    : Protocol(attrs), m_db(std::move(db)) {
    // The member is tested, not the parameter, which has already been moved from.
    if (!m_db)
        ThrowLogicException(u"DataEngineProtocol.cpp", __LINE__, u"db != nullptr");
}

TupleSourceRef DataEngineProtocol::RunQuery(const TString& sql, const MetadataRecordList& columns) {
    return ProtocolBase::RunQuery(SQLQuery(sql, false), columns);
}

TupleSourceRef DataEngineProtocol::RunQueryImpl(const Query& query, const MetadataRecordList& columns) {
    DataEngineStatement statement = m_db->Prepare(query.GetQueryString());
    // No source will step such a statement later, so it is run to its end here. Rows that a
    // command returns are dropped.
    if (statement.GetColumnCount() == 0 || query.IsCommand()) {
        while (statement.Step()) {
        }
        return nullptr;
    }
    return TupleSourceRef(new DataEngineTupleSource(std::move(statement), columns));
}

void DataEngineProtocol::ExecuteSQLImmediate(const TString& sql) {
    LogCommand(sql);
    m_db->Execute(sql);
}

void DataEngineProtocol::ReadMetadata(const QualifiedName& table, MetadataRecordList& columns) {
    DataEngineDatabase::QuoteTableName(table); // checks the name's form
    DataEngineStatement st =
        m_db->Prepare(u"SELECT name, type, \"notnull\" FROM pragma_table_info(?, ?) ORDER BY cid");
    st.Bind(0, DataValue::MakeString(table.GetLeafValue()));
    // A two-part name gives its first part as the schema; otherwise the main database is searched.
    st.Bind(1, DataValue::MakeString(table.GetCount() == 2 ? table.GetPart(0) : TString(u"main")));
    // Columns are gathered here first, so the caller's list is unchanged if anything throws.
    // Ordinals count from 0 within this table, even when the caller's list already holds other
    // columns.
    MetadataRecordList found;
    while (st.Step()) {
        const TString name = st.GetColumnValue(0, DT_STRING, GetBinaryCollation()).GetText();
        const DataType type = DataEngineDatabase::DataTypeFromDeclaredType(
            st.GetColumnValue(1, DT_STRING, GetBinaryCollation()).GetText());
        MetadataRecord record = DataEngineTupleSource::MakeColumn(name, type);
        record.SetOrdinal(static_cast<int>(found.size()));
        record.SetNullability(st.GetColumnValue(2, DT_INTEGER, GetBinaryCollation()).GetInt() != 0
                                  ? MetadataRecord::NULLABLE_NO
                                  : MetadataRecord::NULLABLE_YES);
        found.push_back(std::move(record));
    }
    if (found.empty())
        DataSourceException(u"The data engine has no table " + table.GetFullValue(),
                            DataSourceExceptionType::TableNotFound)
            .Throw();
    columns.insert(columns.end(), found.begin(), found.end());
}

void DataEngineProtocol::CreateTable(const QualifiedName& table, const MetadataRecordList& columns) {
    if (columns.empty())
        DataSourceException(u"A table needs at least one column", DataSourceExceptionType::InvalidQuery)
            .Throw();
    TString sql = u"CREATE TABLE " + DataEngineDatabase::QuoteTableName(table) + u" (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i)
            sql += u", ";
        sql += DataEngineDatabase::QuoteIdentifier(DataEngineInserter::ColumnName(columns[i]));
        const TString type = DataEngineDatabase::DeclaredTypeName(columns[i].GetLocalType());
        // SQLite accepts a column without a type, so an empty type name is simply left out. An
        // integer column that may not be null gets its name, its type and then NOT NULL.
        if (!type.empty())
            sql += u" " + type;
        if (columns[i].GetNullability() == MetadataRecord::NULLABLE_NO)
            sql += u" NOT NULL";
    }
    sql += u")";
    m_db->Execute(sql);
}

void DataEngineProtocol::DropTable(const QualifiedName& table) {
    m_db->Execute(u"DROP TABLE IF EXISTS " + DataEngineDatabase::QuoteTableName(table));
}

TupleSinkRef DataEngineProtocol::MakeDataInserter(const QualifiedName& table,
                                                  const MetadataRecordList& columns) {
    return TupleSinkRef(new DataEngineInserter(m_db, table, columns));
}

TupleSinkRef DataEngineProtocol::MakeDataInserter(const QualifiedName& table,
                                                  const MetadataRecordList& columns,
                                                  const TupleSourceRef& source) {
    // Explicit columns win over the source's. With neither, the empty list reaches
    // DataEngineInserter, whose constructor throws.
    return MakeDataInserter(table, columns.empty() && source ? source->GetColumns() : columns);
}

TupleSourceRef DataEngineProtocol::EnumerateTables(const ConnectionAttributes&) {
    return MakeEnumerateTablesTupleSource(GetTableNames());
}

std::vector<QualifiedName> DataEngineProtocol::GetTableNames() {
    std::vector<QualifiedName> names;
    // The query selects a column, so the source is not null, and passing that column fixes its
    // type as text.
    const TupleSourceRef tables =
        RunQuery(kTablesQuery, {DataEngineTupleSource::MakeColumn(u"name", DT_STRING)});
    while (tables->HasMoreTuples())
        names.emplace_back(tables->NextTuple()->GetDataValue(0).GetText());
    return names;
}
