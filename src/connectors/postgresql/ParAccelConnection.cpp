/*
 * Connects to a ParAccel server and fits the connection to the version it reports. The constructor
 * starts with the version-less dialect and a fixed capability table; ConnectImpl then swaps in the
 * dialect picked by ParAccelDialectForVersion and either probes the server or applies a second
 * table. LoadMetadata later fills m_serverCollation, which GetCollation reads and the copy
 * constructor duplicates. Inserts pass through InsertAttributes before the base class sends them.
 */
#include "connectors/postgresql/ParAccelConnection.h"

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/common/LogServerCollation.h"
#include "connectors/postgresql/ParAccel30Dialect.h"
#include "connectors/postgresql/ParAccel35Dialect.h"
#include "connectors/postgresql/ParAccel40Dialect.h"
#include "connectors/postgresql/ParAccelDialect.h"
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/Log.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/ValidatingConnector.h"

namespace {

// The starting values, set before the server version is known. From 3.5 the second table is
// applied over them, which turns 63, 73 and 75 from false to true, and 20 and
// CAP_CREATE_TEMP_TABLES from true to false.
constexpr CapabilitySetting kCapabilities[] = {
    {CAP_64BIT_CALCULATIONS, true },
    {20,                     true },
    {21,                     false},
    {CAP_CREATE_TEMP_TABLES, true },
    {56,                     false},
    {22,                     true },
    {28,                     true },
    {41,                     false},
    {48,                     true },
    {49,                     true },
    {CAP_QUERY_SORT_BY,      true },
    {CAP_QUERY_SUBQUERIES,   true },
    {63,                     false},
    {71,                     true },
    {69,                     true },
    {73,                     false},
    {74,                     true },
    {75,                     false},
};
// From 3.5 temporary tables and SELECT INTO are known without a probe.
constexpr CapabilitySetting kCapabilitiesFrom35[] = {
    {20,                               false},
    {21,                               false},
    {CAP_CREATE_TEMP_TABLES,           false},
    {63,                               true },
    {73,                               true },
    {75,                               true },
    {64,                               true },
    {CAP_QUERY_SUBQUERY_QUERY_CONTEXT, true },
};

} // namespace

ParAccelConnection::ParAccelConnection(const ConnectionAttributes& attrs)
    : SQLConnection(attrs, ParAccelDialect::Singleton()) {
    SetConnectionAttribute(TString(DataConnection::attrClass), TString(ParAccelConstants::valueClassAttr));
    SetCapabilities(*this, kCapabilities);
}

ParAccelConnection::ParAccelConnection(const ParAccelConnection& other) : SQLConnection(other) {
    // Each connection owns its collation, so a copy gets its own object. If the source has not
    // loaded its metadata, the pointer stays null and the copy reports the unknown collation too.
    if (other.m_serverCollation)
        m_serverCollation = std::make_unique<Collation>(*other.m_serverCollation);
}

ParAccelConnection::~ParAccelConnection() = default;

RefCntPtr<DataConnection> ParAccelConnection::CloneImpl() const {
    return MakeRefCnt<ParAccelConnection>(*this);
}

ProtocolRef ParAccelConnection::ConnectImpl(bool reconnect) {
    ProtocolRef protocol;
    try {
        // The base connect has to come first: the version read below decides both the dialect and
        // the way capabilities are found.
        protocol = DataConnection::ConnectImpl(reconnect);
        LogMessage(u"Connected to ParAccel version \"" + GetServerVersionString() + u"\", recognized as \"" +
                   GetServerVersion().GetAsString() + u"\"");
        const VersionNumber version = GetServerVersion();
        SetDialect(ParAccelDialectForVersion(version));
        // SELECT INTO starts as unsupported on the new protocol, before the probe or the fixed
        // table below is used.
        protocol->SetCapability(CAP_SELECT_INTO, false);
        if (version.compare(ParAccelConnectionConstants::sVersion3500) < 0) {
            CheckSelectIntoCapability({}, u"(SELECT 1 AS COL) AS CHECKTEMP");
            CheckCreateTempTableCapability();
        } else {
            SetCapabilities(*this, kCapabilitiesFrom35);
        }
        return protocol;
    } catch (const VeltaraException&) {
        // Drops this function's reference to the protocol before the failure is passed on. The
        // call below stays inside the handler, where the caught exception is still the current
        // one.
        protocol = ProtocolRef();
        RethrowFamilyConnectFailure(*this);
    }
}

DataValue ParAccelConnection::ShowServerVariable(const TString& name, DataType type) {
    return ::ShowServerVariable(*this, name, type);
}

void ParAccelConnection::LoadMetadata(MetadataRecordList& columns) {
    SQLConnection::LoadMetadata(columns);
    // This default stands when the server cannot report lc_collate. Only a DataSourceException is
    // absorbed; other exceptions leave the method.
    TString locale = u"en-US";
    try {
        locale = ShowServerVariable(u"lc_collate", DT_STRING).GetString();
    } catch (const DataSourceException&) {
        LogMessage(3, u"ParAccelConnection:  Unable to discover collation.");
    }
    // Always the version-less dialect: the collation rule is the same for every version.
    const ParAccelDialect* dialect = ParAccelDialect::Singleton();
    ::LogServerCollation([dialect](const TString& name) { return dialect->CollationFromLocale(name); },
                         locale, m_serverCollation);
}

Collation ParAccelConnection::GetCollation() const {
    return m_serverCollation ? *m_serverCollation : GetUnknownCollation();
}

TString ParAccelConnection::JoinFlagAlias() const {
    // The base alias goes through the dialect's mangling so that it follows the same lower-case
    // rule as other identifiers.
    return MangleIdentifier(SQLConnection::JoinFlagAlias());
}

ConnectionAttributes ParAccelConnection::InsertAttributes(const ConnectionAttributes& attrs) {
    // Works on a copy, so the caller's map keeps its own settings.
    ConnectionAttributes copy = attrs;
    copy[TString(attrTransaction)] = TString(DataConnection::valueYesAttr);
    copy[TString(attrTxnMaxMsec)] = u"10000";
    return copy;
}

void ParAccelConnection::InsertDataImpl(const QualifiedName& table, const MetadataRecordList& columns,
                                        TupleSourceRef rows, const ConnectionAttributes& attrs) {
    SQLConnection::InsertDataImpl(table, columns, std::move(rows), InsertAttributes(attrs));
}

const BaseDialect* ParAccelDialectForVersion(const VersionNumber& serverVersion) {
    // The order of the tests matters, since each one relies on those before it having failed.
    // Version 3.2 is below 4.0 and 3.5 but not below 3.0, so it falls through to the 3.0 dialect;
    // 4.1 stops at the first test.
    if (serverVersion.compare(ParAccelConnectionConstants::sVersion4000) >= 0)
        return ParAccel40Dialect::Singleton();
    if (serverVersion.compare(ParAccelConnectionConstants::sVersion3500) >= 0)
        return ParAccel35Dialect::Singleton();
    if (serverVersion.compare(ParAccelConnectionConstants::sVersion3000) < 0)
        return ParAccelDialect::Singleton();
    return ParAccel30Dialect::Singleton();
}

ConnectionAttributes ExtractParAccelKeychainAttributes(ConnectionAttributes& attrs) {
    // The key is erased from the caller's map itself, and before the extraction, so it cannot be
    // among the attributes returned.
    attrs.erase(TString(DataConnection::attrNativeODBCProtocol));
    return ValidatingConnector::ExtractUnknownKeychainAttributes(attrs);
}
