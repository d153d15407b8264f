/*
 * Implements the platform's database protocol over ODBC. Connect opens the connection and then
 * caches the server's name, version and identifier quote, which the SQL building relies on later.
 * Queries stream from a statement owned by the returned source, while catalogue calls use a
 * short-lived statement whose rows are copied out before it closes. The catalogue methods read
 * result columns by their fixed ODBC positions, counted from 0. Driver lists and connect strings
 * are delegated to ODBCDrivers and ODBCConnectString.
 */
#include "platform/zynmixins/ODBCProtocol.h"

#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/QuotedText.h"
#include "platform/zyncore/SessionContext.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/Query.h"
#include "platform/zyndata/SQLDialect.h"
#include "platform/zynmixins/ODBCConnectString.h"
#include "platform/zynmixins/ODBCDataInserter.h"
#include "platform/zynmixins/ODBCDrivers.h"
#include "platform/zynmixins/ODBCTupleSource.h"

#include <algorithm>

namespace {

// Rows already read, handed out as a stream (catalogue answers are small).
class RowsTupleSource : public ProtocolTupleSource {
public:
    RowsTupleSource(MetadataRecordList columns, std::vector<TupleRef> rows)
        : ProtocolTupleSource(std::move(columns)), m_rows(std::move(rows)) {}
    // m_next moves forward only, so the rows can be read once; past the end NextTuple keeps
    // returning an empty reference.
    bool HasMoreTuples() override { return m_next < m_rows.size(); }
    TupleRef NextTuple() override { return HasMoreTuples() ? m_rows[m_next++] : TupleRef(); }

private:
    std::vector<TupleRef> m_rows;
    std::size_t m_next = 0;
};

// An empty filter value becomes nullopt, so the catalogue calls get "no restriction" and not a
// search for an empty name.
std::optional<TString> FilterValue(const ConnectionAttributes& filter, std::u16string_view key) {
    const TString v = LookupString(filter, TString(key));
    return v.empty() ? std::nullopt : std::optional<TString>(v);
}

TString TextOf(const DataValue& v) {
    return v.IsNull() ? TString() : v.GetString();
}

// A name from catalogue values, (schema, table[, column]); parts the driver leaves null or empty are
// left out.
template <class... V> QualifiedName NameOf(const V&... values) {
    std::vector<TString> parts;
    // Keeps the order of the arguments: a null schema with table "orders" and column "id" gives
    // the two parts orders and id.
    for (const DataValue* v : {&values...})
        if (TString t = TextOf(*v); !t.empty())
            parts.push_back(std::move(t));
    return QualifiedName(std::move(parts));
}

// Reads every row of a catalogue call's result.
template <class F> void ReadCatalogue(ODBCStatement& s, F onRow) {
    ODBCResultReader reader(s);
    // One row buffer serves the whole loop, so onRow has to copy whatever it wants to keep.
    std::vector<DataValue> row;
    while (reader.NextRow(row))
        onRow(row);
}

} // namespace

// Builds a record from the type columns of a catalogue row. The local type follows from SQL type,
// size and digits together, and it also decides which of precision, scale and width are set.
MetadataRecord ODBCProtocol::CatalogueColumnRecord(MetadataRecord::Class recordClass, const TString& name,
                                                   const DataValue& sqlType, const DataValue& size,
                                                   const DataValue& digits, const DataValue& nullable,
                                                   const DataValue& ordinal) {
    const auto type = static_cast<SQLSMALLINT>(sqlType.GetInt());
    // The target type is unsigned, so a negative size such as -1 would turn into a huge one; it is
    // clamped to 0, which below means no width is set.
    const auto columnSize = static_cast<SQLULEN>(std::max<std::int64_t>(size.GetInt(), 0));
    const auto decimals = static_cast<SQLSMALLINT>(digits.GetInt());
    const DataType local = ODBCResultReader::DataTypeFor(type, columnSize, decimals);
    MetadataRecord r(recordClass, name, type, local);
    if (type == SQL_DECIMAL || type == SQL_NUMERIC) {
        r.SetPrecision(static_cast<int>(columnSize));
        // A missing scale is left unset, since 0 would claim that the column holds whole numbers.
        if (!digits.IsNull())
            r.SetScale(decimals);
    } else if (local == DT_STRING && columnSize > 0) {
        r.SetWidth(static_cast<long>(columnSize));
    }
    // A null leaves the record's nullability as constructed; a code other than the two known ones
    // is set to unknown explicitly.
    if (!nullable.IsNull())
        r.SetNullability(nullable.GetInt() == SQL_NO_NULLS   ? MetadataRecord::NULLABLE_NO
                         : nullable.GetInt() == SQL_NULLABLE ? MetadataRecord::NULLABLE_YES
                                                             : MetadataRecord::NULLABLE_UNKNOWN);
    // ODBC counts columns from 1 and these records from 0, so position 1 becomes ordinal 0.
    if (!ordinal.IsNull())
        r.SetOrdinal(static_cast<int>(ordinal.GetInt()) - 1);
    return r;
}

ODBCProtocol::ODBCProtocol(const ConnectionAttributes& attrs) : Protocol(attrs) {}

ODBCProtocol::~ODBCProtocol() = default;

// The details are asked of the open connection, so the order of the two calls matters.
void ODBCProtocol::Connect(const TString& connectString) {
    m_connection.Connect(connectString);
    LoadVersionDetails();
}

void ODBCProtocol::LoadVersionDetails() {
    SetServerVersionString(m_connection.GetInfoString(SQL_DBMS_VER));
    SetDriverVersionString(m_connection.GetDriverVersion().GetAsString());
    m_dbmsName = m_connection.GetInfoString(SQL_DBMS_NAME);
    // a blank means the driver quotes no identifiers; the standard quote is still the safe choice
    const TString quote = m_connection.GetInfoString(SQL_IDENTIFIER_QUOTE_CHAR).trimmed();
    // A quote string of more than one character also falls back to the double quote, because
    // m_identifierQuote holds a single character.
    m_identifierQuote = quote.size() == 1 ? quote[0] : u'"';
}

// A command returns an empty reference and its statement is closed on the way out. For a query the
// statement moves into the source, which keeps the cursor alive for as long as rows are read.
TupleSourceRef ODBCProtocol::RunQueryImpl(const Query& query, const MetadataRecordList&) {
    auto statement = std::make_unique<ODBCStatement>(m_connection);
    statement->ExecDirect(query.GetQueryString());
    if (query.IsCommand())
        return TupleSourceRef();
    return MakeRefCnt<ODBCTupleSource>(std::move(statement));
}

TString ODBCProtocol::QuoteName(const TString& name) const {
    // With no base dialect, or one that is not an SQLDialect, the cast gives null and the quote
    // character learned from the driver is used.
    if (const auto* dialect = dynamic_cast<const SQLDialect*>(GetBaseDialect()))
        return dialect->QuoteIdentifier(name);
    return EncloseInQuotes(name, m_identifierQuote);
}

// Builds the INSERT with one marker per column. With double quotes, table sales.orders and columns
// id and name give INSERT INTO "sales"."orders" ("id", "name") VALUES (?, ?). The inserter keeps a
// reference to m_connection and must not outlive it.
TupleSinkRef ODBCProtocol::MakeDataInserter(const QualifiedName& table, const MetadataRecordList& columns) {
    TString sql = u"INSERT INTO ";
    bool first = true;
    for (const TString& part : table.GetParts()) {
        if (!first)
            sql += u".";
        first = false;
        sql += QuoteName(part);
    }
    sql += u" (";
    TString marks;
    // Names and markers grow in the same loop and the same list goes to the inserter, so the nth
    // marker belongs to the nth column.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) {
            sql += u", ";
            marks += u", ";
        }
        sql += QuoteName(columns[c].GetRemoteName());
        marks += u"?";
    }
    sql += u") VALUES (" + marks + u")";
    return MakeRefCnt<ODBCDataInserter>(m_connection, sql, columns);
}

TupleSourceRef ODBCProtocol::EnumerateTables(const ConnectionAttributes& filter) {
    // This statement ends with the method, so the answer is read completely into rows and returned
    // as a RowsTupleSource.
    ODBCStatement s(m_connection);
    s.Tables(std::nullopt, FilterValue(filter, DataConnection::attrSchema),
             FilterValue(filter, DataConnection::attrTablename), TString(u"TABLE,VIEW"));
    std::vector<TupleRef> rows;
    ReadCatalogue(s, [&rows](const std::vector<DataValue>& row) {
        // The first three columns of SQLTables are catalog, schema and name, matching the records
        // below; the table type and remarks are dropped.
        rows.push_back(MakeRefCnt<Tuple>(std::vector<DataValue>{row[0], row[1], row[2]}));
    });
    MetadataRecordList columns = {
        MetadataRecord(MetadataRecord::MC_COLUMN, u"catalog", SQL_WVARCHAR, DT_STRING),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"schema", SQL_WVARCHAR, DT_STRING),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"name", SQL_WVARCHAR, DT_STRING)};
    return MakeRefCnt<RowsTupleSource>(std::move(columns), std::move(rows));
}

// Appends to schemas and leaves what is already there, skipping names the list contains. The
// arguments are empty strings and not nullopt, because SQLTables recognises its schema listing by
// an empty catalog and table name next to "%".
void ODBCProtocol::EnumerateSchemas(const ConnectionAttributes&, std::vector<TString>& schemas) {
    ODBCStatement s(m_connection);
    // the special form of SQLTables that lists schemas only
    s.Tables(TString(), TString(u"%"), TString(), TString());
    ReadCatalogue(s, [&schemas](const std::vector<DataValue>& row) {
        const TString schema = TextOf(row[1]);
        if (!schema.empty() && std::find(schemas.begin(), schemas.end(), schema) == schemas.end())
            schemas.push_back(schema);
    });
}

void ODBCProtocol::ReadForeignKeys(const ConnectionAttributes& attrs, MetadataRecordList& records) {
    const auto table = FilterValue(attrs, DataConnection::attrTablename);
    if (!table)
        return;
    ODBCStatement s(m_connection);
    // Only the foreign key side is given, so the answer holds the keys this table has towards
    // others, not the keys that point at it.
    s.ForeignKeys(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                  FilterValue(attrs, DataConnection::attrSchema), table);
    ReadCatalogue(s, [&records](const std::vector<DataValue>& row) {
        // Each row describes one column of a key: position 11 is the key's name, 5 to 7 are
        // schema, table and column on the referencing side, and 1 to 3 the same on the referenced
        // side. A key over two columns therefore gives two records with the same name.
        MetadataRecord r(MetadataRecord::MC_FOREIGN_KEY, TextOf(row[11]), 0, DT_UNKNOWN);
        r.SetLocalName(NameOf(row[5], row[6], row[7]));
        r.SetParentName(NameOf(row[1], row[2], row[3]));
        // The position within the key counts from 1 and is kept so, unlike the ordinals made by
        // CatalogueColumnRecord.
        r.SetOrdinal(static_cast<int>(row[8].GetInt()));
        records.push_back(std::move(r));
    });
}

void ODBCProtocol::ReadStatistics(const ConnectionAttributes& attrs, MetadataRecordList& records) {
    const auto table = FilterValue(attrs, DataConnection::attrTablename);
    if (!table)
        return;
    ODBCStatement s(m_connection);
    s.Statistics(std::nullopt, FilterValue(attrs, DataConnection::attrSchema), *table, true);
    ReadCatalogue(s, [&records](const std::vector<DataValue>& row) {
        // the table's own statistics row names no index
        if (row[6].GetInt() == SQL_TABLE_STAT || row[5].IsNull() || row[8].IsNull())
            return;
        // One record per index column: position 5 is the index name, 8 the column and 7 its place
        // in the index, counted from 1. Each kept row is marked MC_UNIQUE_KEY without reading its
        // NON_UNIQUE column, so this depends on what Statistics was asked for.
        MetadataRecord r(MetadataRecord::MC_UNIQUE_KEY, TextOf(row[5]), 0, DT_UNKNOWN);
        r.SetLocalName(QualifiedName(TextOf(row[8])));
        r.SetParentName(NameOf(row[1], row[2]));
        r.SetOrdinal(static_cast<int>(row[7].GetInt()));
        records.push_back(std::move(r));
    });
}

void ODBCProtocol::EnumerateStoredProcColumns(const ConnectionAttributes&, const QualifiedName& procedure,
                                              MetadataRecordList& records) {
    const std::vector<TString>& parts = procedure.GetParts();
    if (parts.empty())
        return;
    ODBCStatement s(m_connection);
    // The name is read from its end: a.b.c gives catalog a, schema b and procedure c, while c
    // alone leaves schema and catalog unrestricted.
    const std::optional<TString> schema =
        parts.size() >= 2 ? std::optional<TString>(parts[parts.size() - 2]) : std::nullopt;
    const std::optional<TString> catalog =
        parts.size() >= 3 ? std::optional<TString>(parts[parts.size() - 3]) : std::nullopt;
    s.ProcedureColumns(catalog, schema, parts.back(), std::nullopt);
    ReadCatalogue(s, [&records](const std::vector<DataValue>& row) {
        // Position 4 tells what the row describes. Input and input/output parameters become
        // parameters and result set columns become columns; other kinds, such as pure output
        // parameters and return values, are skipped.
        const auto kind = row[4].GetInt();
        MetadataRecord::Class recordClass;
        if (kind == SQL_PARAM_INPUT || kind == SQL_PARAM_INPUT_OUTPUT)
            recordClass = MetadataRecord::MC_PARAMETER;
        else if (kind == SQL_RESULT_COL)
            recordClass = MetadataRecord::MC_COLUMN;
        else
            return;
        records.push_back(
            CatalogueColumnRecord(recordClass, TextOf(row[3]), row[5], row[7], row[9], row[11], row[17]));
    });
}

// A best effort: neither a driver without this level nor a DataSourceException stops the caller,
// who is not told and finds a note in the log.
void ODBCProtocol::EstablishRestrictedIsolationLevel(SQLUINTEGER level) {
    try {
        // The option is a bit mask of the levels on offer. A driver with read committed (2) and
        // serializable (8) reports 10; asking for repeatable read (4) gives 10 & 4 = 0, so its own
        // level stays.
        if ((m_connection.GetInfoUInt(SQL_TXN_ISOLATION_OPTION) & level) == 0) {
            LogMessage(
                3, TString::Format(u"ODBCProtocol::EstablishRestrictedIsolationLevel: the driver does not "
                                   u"offer isolation level %u; keeping its own",
                                   level));
            return;
        }
        m_connection.SetIsolationLevel(level);
    } catch (const DataSourceException& e) {
        LogMessage(3, u"ODBCProtocol::EstablishRestrictedIsolationLevel: " + e.GetConcatenatedMessages());
    }
}

std::set<TString> ODBCProtocol::GetDrivers() {
    return ODBCDrivers::EnumerateDrivers(ODBCDrivers::kBitness64);
}

std::set<TString> ODBCProtocol::EnumerateDrivers(DriverBitness bitness) {
    // The enum is passed on as a number, so its values have to stay equal to kBitness32 and
    // kBitness64.
    return ODBCDrivers::EnumerateDrivers(static_cast<int>(bitness));
}

bool ODBCProtocol::GetDriverVersion(const TString& name, VersionNumber& version,
                                    const VersionNumber& defaultVersion, DriverBitness bitness) {
    return ODBCDrivers::GetDriverVersion(name, version, defaultVersion, static_cast<int>(bitness));
}

TString ODBCProtocol::FormatKeyValuePair(const TString& key, const TString& value, const TString& special,
                                         bool alwaysBrace) {
    return ODBCConnectString::FormatKeyValuePair(key, value, special, alwaysBrace);
}

TString ODBCProtocol::ProcessConnectionExtras(const ConnectionAttributes& attrs,
                                              ConnectionAttributes& overrides, std::vector<TString>& kept,
                                              const TString& extras) {
    // The names of the installed 64-bit drivers are passed along, which reads odbcinst.ini again
    // on each call.
    return ODBCConnectString::ProcessConnectionExtras(attrs, overrides, kept, extras, GetDrivers());
}

ConnectionAttributes ODBCProtocol::ParseConnectString(const TString& text, bool ignoreCase,
                                                      const ConnectionAttributes& known) {
    return ODBCConnectString::ParseConnectString(text, ignoreCase, known);
}

void ODBCProtocol::PostMatchDriverMsg(MatchDriverMsg::Matcher matcher, const TString& className,
                                      const TString& requested) {
    // Does nothing outside test mode. The session context is tested for before Get is called, so
    // threads without one are simply ignored.
    if (!AppConfig::GetInstance().GetTestMode() || !SessionContext::HasSessionContext())
        return;
    MatchDriverMsg msg;
    msg.matcher = matcher;
    msg.className = className;
    msg.requested = requested;
    SessionContext::Get().GetObservable().Notify(msg);
}
