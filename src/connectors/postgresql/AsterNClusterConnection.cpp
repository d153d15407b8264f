/*
 * Sets up and opens connections to Aster nCluster servers and picks the SQL dialect that fits each
 * server. A connection starts with the base dialect and a fixed capability list; once connected,
 * it switches to the dialect for the version the server reports. Loading the metadata fixes the
 * collation, which GetCollation reports from then on and which clones copy. The free functions at
 * the end choose the dialect and split off keychain attributes without needing a connection
 * object.
 */
#include "connectors/postgresql/AsterNClusterConnection.h"

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/common/FunctionTableEntry.h"
#include "connectors/postgresql/AsterNCluster46Dialect.h"
#include "connectors/postgresql/AsterNClusterDialect.h"
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/FeatureFlags.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/TFormatString.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

namespace {

// Code 20 and CAP_CREATE_TEMP_TABLES start as false here, but SetAllowableCustomizations lists
// both among the settings that may be customized.
constexpr CapabilitySetting kCapabilities[] = {
    {CAP_64BIT_CALCULATIONS,           true },
    {20,                               false},
    {21,                               false},
    {CAP_CREATE_TEMP_TABLES,           false},
    {56,                               false},
    {22,                               true },
    {28,                               true },
    {41,                               false},
    {48,                               true },
    {49,                               true },
    {CAP_QUERY_SORT_BY,                true },
    {CAP_QUERY_SUBQUERIES,             true },
    {63,                               true },
    {69,                               true },
    {73,                               false},
    {74,                               false},
    {75,                               false},
    {CAP_QUERY_SUBQUERY_QUERY_CONTEXT, true },
    {66,                               true },
};

} // namespace

// The server version is not known yet, so the base dialect serves until ConnectImpl has a version
// to choose by.
AsterNClusterConnection::AsterNClusterConnection(const ConnectionAttributes& attrs)
    : SQLConnection(attrs, AsterNClusterDialect::Singleton()) {
    SetConnectionAttribute(TString(DataConnection::attrClass),
                           TString(AsterNClusterConstants::valueClassAttr));
    SetCapabilities(*this, kCapabilities);
    // The flag is read once per construction, so switching it later does not change the
    // capabilities of an existing connection.
    if (FeatureFlags::Get().IsOn(kSplitFunctionFeatureFlag)) {
        SetCapability(CAP_SUPPORTS_SPLIT_FROM_LEFT, true);
        SetCapability(CAP_SUPPORTS_SPLIT_FROM_RIGHT, false);
    }
}

// The unique_ptr member rules out an implicit copy, so the collation is duplicated. A clone of a
// connection with loaded metadata thus reports the same collation, and each object owns its own.
AsterNClusterConnection::AsterNClusterConnection(const AsterNClusterConnection& other)
    : SQLConnection(other) {
    if (other.m_serverCollation)
        m_serverCollation = std::make_unique<Collation>(*other.m_serverCollation);
}

AsterNClusterConnection::~AsterNClusterConnection() = default;

RefCntPtr<DataConnection> AsterNClusterConnection::CloneImpl() const {
    return MakeRefCnt<AsterNClusterConnection>(*this);
}

ProtocolRef AsterNClusterConnection::ConnectImpl(bool reconnect) {
    ProtocolRef protocol;
    try {
        protocol = DataConnection::ConnectImpl(reconnect);
        LogMessage(TFormatString(u"Connected to AsterNCluster version \"%1\", recognized as \"%2\"")
                       .arg(GetServerVersionString())
                       .arg(GetServerVersion().GetAsString())
                       .ToString());
        // Must follow the connect, which is what makes the server version available. It lies
        // inside the try block, so a VeltaraException raised here is handled like a failed
        // connect.
        SetDialect(AsterNClusterDialectForVersion(GetServerVersion()));
        return protocol;
    } catch (const VeltaraException&) {
        // Drops this function's reference before the failure is raised again. The helper must not
        // return, because no protocol is returned after it.
        protocol = ProtocolRef();
        RethrowFamilyConnectFailure(*this);
    }
}

void AsterNClusterConnection::LoadMetadata(MetadataRecordList& columns) {
    LogMessage(TFormatString(u"Server binary collation assumed with %1")
                   .arg(GetBinaryCollation().GetDescription())
                   .ToString());
    // Set before the base class loads the columns, so code that asks for the collation during the
    // load already gets the binary one.
    m_serverCollation = std::make_unique<Collation>(GetBinaryCollation());
    SQLConnection::LoadMetadata(columns);
}

Collation AsterNClusterConnection::GetCollation() const {
    return m_serverCollation ? *m_serverCollation : GetUnknownCollation();
}

void AsterNClusterConnection::GetAllowableProtocolCustomizations(std::set<TString>& names) const {
    // Replaces whatever the caller's set held; it does not add to it.
    names = SQLODBCProtocol::ListAllowableCustomizations();
}

void AsterNClusterConnection::SetAllowableCustomizations() {
    SQLConnection::SetAllowableCustomizations();
    AddAllowableCustomization(CAP_CREATE_TEMP_TABLES);
    AddAllowableCustomization(20);
    AddAllowableAttributeCustomization(ODBCConstants::attrODBCConnectStringExtras);
}

const BaseDialect* AsterNClusterDialectForVersion(const VersionNumber& serverVersion) {
    // A version equal to sVersion46 compares as 0 and gets the 4.6 dialect; only lower ones get
    // the base dialect.
    if (serverVersion.compare(AsterNClusterConnectionConstants::sVersion46) < 0)
        return AsterNClusterDialect::Singleton();
    return AsterNCluster46Dialect::Singleton();
}

ConnectionAttributes ExtractAsterNClusterKeychainAttributes(ConnectionAttributes& attrs) {
    // Changes the caller's own map, and comes first so that the extraction below works without
    // this key.
    attrs.erase(TString(DataConnection::attrNativeODBCProtocol));
    return ValidatingConnector::ExtractUnknownKeychainAttributes(attrs);
}
