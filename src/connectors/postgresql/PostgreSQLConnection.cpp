/*
 * Connects to a PostgreSQL server and adapts the connection to what that server can do. The
 * constructor sets fixed capabilities and the version-less dialect; ConnectImpl then reads the
 * server version, switches the dialect and probes for temporary tables. LoadMetadata later asks
 * the server for its collation and keeps it in m_serverCollation, which GetCollation reads and the
 * copy constructor duplicates.
 */
#include "connectors/postgresql/PostgreSQLConnection.h"

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/postgresql/PostgreSQL73Dialect.h"
#include "connectors/postgresql/PostgreSQL82Dialect.h"
#include "connectors/postgresql/PostgreSQL83Dialect.h"
#include "connectors/postgresql/PostgreSQL90Dialect.h"
#include "connectors/postgresql/PostgreSQLDialect.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/DataValueFormatter.h"
#include "platform/zyncore/FeatureFlags.h"
#include "platform/zyncore/Log.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zyndata/ValidatingConnector.h"

namespace {

struct CapabilitySetting {
    int capability;
    bool on;
};

// The capabilities the constructor sets, in this order. Temporary tables start off: the connect
// sequence's probe decides them.
constexpr CapabilitySetting kCapabilities[] = {
    {CAP_64BIT_CALCULATIONS,           true },
    {20,                               true },
    {21,                               true },
    {CAP_CREATE_TEMP_TABLES,           false},
    {22,                               true },
    {27,                               false},
    {28,                               true },
    {41,                               false},
    {48,                               true },
    {49,                               true },
    {CAP_QUERY_SORT_BY,                true },
    {CAP_QUERY_SUBQUERIES,             true },
    {69,                               true },
    {74,                               true },
    {75,                               true },
    {83,                               false},
    {85,                               false},
    {87,                               false},
    {72,                               true },
    {63,                               true },
    {CAP_QUERY_SUBQUERY_QUERY_CONTEXT, true },
    {66,                               true },
};

// Catalogue number of the connect failure text, which takes the server name as its argument.
constexpr int kConnectFailureMessage = 3926;

} // namespace

// The server version is not known before connecting, so the version-less dialect serves until
// ConnectImpl replaces it.
PostgreSQLConnection::PostgreSQLConnection(const ConnectionAttributes& attrs)
    : SQLConnection(attrs, PostgreSQLDialect::Singleton()) {
    SetConnectionAttribute(TString(DataConnection::attrClass), TString(PostgreSQLConstants::valueClassAttr));
    for (const CapabilitySetting& setting : kCapabilities)
        SetCapability(setting.capability, setting.on);
    if (FeatureFlags::Get().IsOn(kSplitFunctionFeatureFlag)) {
        SetCapability(CAP_SUPPORTS_SPLIT_FROM_LEFT, true);
        // From the right only with the 9.0 dialect, which the connect sequence switches on.
        SetCapability(CAP_SUPPORTS_SPLIT_FROM_RIGHT, false);
    }
}

// The collation is held by a unique_ptr, which cannot be copied, so the clone gets its own
// Collation object. A source without one leaves the clone's pointer null, and GetCollation then
// reports the unknown collation.
PostgreSQLConnection::PostgreSQLConnection(const PostgreSQLConnection& other) : SQLConnection(other) {
    if (other.m_serverCollation)
        m_serverCollation = std::make_unique<Collation>(*other.m_serverCollation);
}

PostgreSQLConnection::~PostgreSQLConnection() = default;

RefCntPtr<DataConnection> PostgreSQLConnection::CloneImpl() const {
    return MakeRefCnt<PostgreSQLConnection>(*this);
}

ProtocolRef PostgreSQLConnection::ConnectImpl(bool reconnect) {
    ProtocolRef protocol;
    try {
        protocol = DataConnection::ConnectImpl(reconnect);
        LogMessage(u"Connected to Postgres version \"" + GetServerVersionString() + u"\", recognized as \"" +
                   GetServerVersion().GetAsString() + u"\"");
        // Whether or not feature flag 119 is on: 9.0 servers split from the right.
        if (GetServerVersion().compare(PostgreSQLConnectionConstants::sVersion90) >= 0)
            SetCapability(CAP_SUPPORTS_SPLIT_FROM_RIGHT, true);
        // The dialect is set before the two probes, so that they run with the dialect of this
        // server and not with the version-less one.
        SetDialect(PostgreSQLDialectByVersion(GetServerVersion()));
        CheckSelectIntoCapability({}, u"(SELECT 1 AS COL) AS CHECKTEMP");
        CheckCreateTempTableCapability();
        return protocol;
    } catch (const VeltaraException&) {
        // A failure in any step above lands here, even after the connection itself succeeded. The
        // local reference is released before Disconnect, so this function does not hold on to the
        // session.
        protocol = ProtocolRef();
        Disconnect();
        // No return follows, so this call must always leave by an exception.
        RethrowConnectException(LookupTFmtStr(kConnectFailureMessage).arg(GetServerName()));
    }
}

// Runs SHOW as a one-column query and reads the first value of the first row; further rows are
// ignored. For lc_collate the text sent is show "lc_collate".
DataValue PostgreSQLConnection::ShowServerVariable(const TString& name, DataType type) {
    SQLQuery query;
    query.SetQueryString(TString::Format(u"show \"%s\"", name), false);
    // The result is described by hand: a single column with the variable's name and the requested
    // type.
    MetadataRecord column(MetadataRecord::MC_COLUMN, name, 0, type);
    column.SetCollation(GetUnknownCollation());
    const MetadataRecordList columns = {column};

    // Stands as the result unless a row arrives, so a null row source, an empty one and a null
    // tuple all end the same way.
    DataValue result = DataValue::MakeSpecial(1, type);
    TupleSourceRef rows = GetProtocol()->RunQuery(query, columns);
    if (rows && rows->HasMoreTuples())
        if (TupleRef row = rows->NextTuple())
            result = row->GetDataValue(0);

    // These options shape only the log line; the returned value is not formatted.
    DataValueFormatter::FormatOptions options;
    options.realDigits = 0;
    options.quoteStrings = true;
    options.namedSpecials = true;
    options.boolWords = true;
    options.fractionalSeconds = true;
    options.quoteDates = true;
    options.showType = false;
    LogMessage(u"server variable \"" + name + u"\" = " + DataValueFormatter::Format(result, options));
    return result;
}

void PostgreSQLConnection::LoadMetadata(MetadataRecordList& columns) {
    SQLConnection::LoadMetadata(columns);
    // Stays in force when reading the variable throws a DataSourceException, so a failed lookup
    // does not stop the metadata from loading.
    TString locale = u"en-US";
    try {
        locale = ShowServerVariable(u"lc_collate", DT_STRING).GetString();
    } catch (const DataSourceException&) {
        LogMessage(3, u"PostgreSQLConnection:  Unable to discover collation.");
    }
    // Always the version-less dialect: the collation rule is the same for every version.
    PostgreSQLDialect::Singleton()->LogServerCollation(locale, m_serverCollation);
}

Collation PostgreSQLConnection::GetCollation() const {
    return m_serverCollation ? *m_serverCollation : GetUnknownCollation();
}

TString PostgreSQLConnection::GetTestV1TablePrefix() const {
    return u"public";
}

void PostgreSQLConnection::InsertDataImpl(const QualifiedName& table, const MetadataRecordList& columns,
                                          TupleSourceRef rows, const ConnectionAttributes& attrs) {
    SQLConnection::InsertDataImpl(table, columns, rows, attrs);
}

// The tests run from the newest version down and the first match wins, so their order matters.
// Version 8.4 fails the 9.0 test and passes the 8.3 one. Version 8.1 fails the first three, is not
// below 7.3 either, and so falls through to the 7.3 dialect.
const BaseDialect* PostgreSQLDialectByVersion(const VersionNumber& serverVersion) {
    if (serverVersion.compare(PostgreSQLConnectionConstants::sVersion90) >= 0)
        return PostgreSQL90Dialect::Singleton();
    if (serverVersion.compare(PostgreSQLConnectionConstants::sVersion83) >= 0)
        return PostgreSQL83Dialect::Singleton();
    if (serverVersion.compare(PostgreSQLConnectionConstants::sVersion82) >= 0)
        return PostgreSQL82Dialect::Singleton();
    // This test is turned round: it catches servers older than 7.3, which get the base dialect.
    if (serverVersion.compare(PostgreSQLConnectionConstants::sVersion73) < 0)
        return PostgreSQLDialect::Singleton();
    return PostgreSQL73Dialect::Singleton();
}

// Changes the caller's map. The two keys are erased before the extraction so that they cannot
// appear in its result; erasing an absent key does nothing.
ConnectionAttributes PostgreSQLKeychainAttributeExtractor(ConnectionAttributes& attrs) {
    attrs.erase(TString(DataConnection::attrNativeODBCProtocol));
    attrs.erase(TString(DataConnection::attrSSLMode));
    return ValidatingConnector::ExtractUnknownKeychainAttributes(attrs);
}
