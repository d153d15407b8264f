#include "platform/zynmixins/ODBCProtocol.h"

#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/SessionContext.h"
#include "platform/zyndata/Query.h"
#include "platform/zyndata/SQLDialect.h"
#include "platform/zynmixins/ODBCConnectString.h"
#include "platform/zynmixins/ODBCDataInserter.h"
#include "platform/zynmixins/ODBCDrivers.h"
#include "platform/zynmixins/ODBCTupleSource.h"

namespace {

// Rows already read, handed out as a stream (catalogue answers are small).
class RowsTupleSource : public ProtocolTupleSource {
public:
    RowsTupleSource(MetadataRecordList columns, std::vector<TupleRef> rows)
        : ProtocolTupleSource(std::move(columns)), m_rows(std::move(rows)) {}
    bool HasMoreTuples() override { return m_next < m_rows.size(); }
    TupleRef NextTuple() override { return HasMoreTuples() ? m_rows[m_next++] : TupleRef(); }

private:
    std::vector<TupleRef> m_rows;
    std::size_t m_next = 0;
};

std::optional<TString> FilterValue(const ConnectionAttributes& filter, const char16_t* key) {
    const TString v = LookupString(filter, key);
    return v.empty() ? std::nullopt : std::optional<TString>(v);
}

} // namespace

ODBCProtocol::ODBCProtocol(const ConnectionAttributes& attrs) : Protocol(attrs) {}

ODBCProtocol::~ODBCProtocol() = default;

void ODBCProtocol::Connect(const TString& connectString) {
    m_connection.Connect(connectString);
    LoadVersionDetails();
}

void ODBCProtocol::LoadVersionDetails() {
    SetServerVersionString(m_connection.GetInfoString(SQL_DBMS_VER));
    SetDriverVersionString(m_connection.GetDriverVersion().GetAsString());
    m_dbmsName = m_connection.GetInfoString(SQL_DBMS_NAME);
}

TupleSourceRef ODBCProtocol::RunQueryImpl(const Query& query, const MetadataRecordList&) {
    auto statement = std::make_unique<ODBCStatement>(m_connection);
    statement->ExecDirect(query.GetQueryString());
    if (query.IsCommand())
        return TupleSourceRef();
    return MakeRefCnt<ODBCTupleSource>(std::move(statement));
}

TString ODBCProtocol::QuoteName(const TString& name) const {
    if (const auto* dialect = dynamic_cast<const SQLDialect*>(GetBaseDialect()))
        return dialect->QuoteIdentifier(name);
    return u"\"" + name.replaced(u"\"", u"\"\"") + u"\"";
}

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
    ODBCStatement s(m_connection);
    s.Tables(std::nullopt, FilterValue(filter, u"schema"), FilterValue(filter, u"table"),
             TString(u"TABLE,VIEW"));
    ODBCResultReader reader(s);
    std::vector<TupleRef> rows;
    std::vector<DataValue> row;
    while (reader.NextRow(row))
        rows.push_back(MakeRefCnt<Tuple>(std::vector<DataValue>{row[0], row[1], row[2]}));
    MetadataRecordList columns = {
        MetadataRecord(MetadataRecord::MC_COLUMN, u"catalog", SQL_WVARCHAR, DT_STRING),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"schema", SQL_WVARCHAR, DT_STRING),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"name", SQL_WVARCHAR, DT_STRING)};
    return MakeRefCnt<RowsTupleSource>(std::move(columns), std::move(rows));
}

std::vector<TString> ODBCProtocol::EnumerateSchemas() {
    ODBCStatement s(m_connection);
    s.Tables(TString(), TString(u"%"), TString(), TString());
    ODBCResultReader reader(s);
    std::vector<TString> schemas;
    std::vector<DataValue> row;
    while (reader.NextRow(row))
        if (!row[1].IsNull())
            schemas.push_back(row[1].GetString());
    return schemas;
}

std::set<TString> ODBCProtocol::GetDrivers() {
    return ODBCDrivers::EnumerateDrivers(ODBCDrivers::kBitness64);
}

std::set<TString> ODBCProtocol::EnumerateDrivers(DriverBitness bitness) {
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
    return ODBCConnectString::ProcessConnectionExtras(attrs, overrides, kept, extras, GetDrivers());
}

ConnectionAttributes ODBCProtocol::ParseConnectString(const TString& text, bool ignoreCase,
                                                      const ConnectionAttributes& known) {
    return ODBCConnectString::ParseConnectString(text, ignoreCase, known);
}

void ODBCProtocol::PostMatchDriverMsg(MatchDriverMsg::Matcher matcher, const TString& className,
                                      const TString& requested) {
    if (!AppConfig::GetInstance().GetTestMode() || !SessionContext::HasSessionContext())
        return;
    MatchDriverMsg msg;
    msg.matcher = matcher;
    msg.className = className;
    msg.requested = requested;
    SessionContext::Get().GetObservable().Notify(msg);
}
