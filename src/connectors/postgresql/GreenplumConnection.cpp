/*
 * A Greenplum connection gets its fixed capabilities when constructed and has two of its abilities
 * probed on each successful connect. ConnectImpl opens the session, sets the dialect and then runs
 * the probes, and a failure in any of these steps leaves through the family's shared error
 * handling. LoadMetadata later fills m_serverCollation, the only state the class adds; until then
 * it is null, which the copy constructor and GetCollation both allow for.
 */
#include "connectors/postgresql/GreenplumConnection.h"

#include "connectors/postgresql/GreenplumDialect.h"
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/TFormatString.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/ProtocolPool.h"
#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

namespace {

// The capabilities the constructor sets, in this order; none depends on the server version.
constexpr CapabilitySetting kCapabilities[] = {
    {CAP_64BIT_CALCULATIONS,           true },
    {20,                               true },
    {21,                               true },
    {CAP_CREATE_TEMP_TABLES,           true },
    {56,                               false},
    {22,                               true },
    {28,                               true },
    {41,                               false},
    {48,                               true },
    {49,                               true },
    {CAP_QUERY_SORT_BY,                true },
    {CAP_QUERY_SUBQUERIES,             true },
    {63,                               true },
    {CAP_QUERY_SUBQUERY_QUERY_CONTEXT, true },
    {66,                               true },
    {69,                               true },
    {73,                               false},
    {74,                               true },
    {75,                               false},
};

} // namespace

GreenplumConnection::GreenplumConnection(const ConnectionAttributes& attrs)
    : SQLConnection(attrs, GreenplumDialect::Singleton()) {
    // Set after the base constructor, so the class name is Greenplum's whatever the incoming
    // attributes say.
    SetConnectionAttribute(TString(DataConnection::attrClass), TString(GreenplumConstants::valueClassAttr));
    SetCapabilities(*this, kCapabilities);
}

// A unique_ptr cannot be copied, so the collation is duplicated and each connection owns its own.
// A source without loaded metadata gives a copy without a collation.
GreenplumConnection::GreenplumConnection(const GreenplumConnection& other) : SQLConnection(other) {
    if (other.m_serverCollation)
        m_serverCollation = std::make_unique<Collation>(*other.m_serverCollation);
}

GreenplumConnection::~GreenplumConnection() = default;

// Goes through the copy constructor, so a clone of a connection with loaded metadata knows the
// collation too.
RefCntPtr<DataConnection> GreenplumConnection::CloneImpl() const {
    return MakeRefCnt<GreenplumConnection>(*this);
}

ProtocolRef GreenplumConnection::ConnectImpl(bool reconnect) {
    // Has to precede the base connect, which should not start from a session that no longer
    // answers this statement.
    CloseStaleConnection(u"SELECT 1");
    ProtocolRef protocol;
    try {
        // Named explicitly, so the call goes straight to DataConnection and bypasses any override
        // in SQLConnection.
        protocol = DataConnection::ConnectImpl(reconnect);
        LogMessage(TFormatString(u"Connected to Greenplum version \"%1\", recognized as \"%2\"")
                       .arg(GetServerVersionString())
                       .arg(GetServerVersion().GetAsString())
                       .ToString());
        // The dialect is in place before the two checks run. They are inside the try block, so an
        // exception from a check counts as a failed connect.
        SetDialect(GreenplumDialect::Singleton());
        CheckSelectIntoCapability({}, u"(SELECT 1 AS COL) AS CHECKTEMP");
        CheckCreateTempTableCapability();
        return protocol;
    } catch (const VeltaraException&) {
        // Drops the new session before the error is reported. Nothing is returned after the next
        // call, so it must always throw.
        protocol = ProtocolRef();
        RethrowFamilyConnectFailure(*this);
    }
}

void GreenplumConnection::Disconnect() {
    // Copied before disconnecting, because the pool is searched by these attributes afterwards.
    const ConnectionAttributes attrs = GetConnectionInfo();
    DataConnection::Disconnect();
    // There may be no pool; then the plain disconnect is all that happens.
    if (ProtocolPool* pool = ProtocolPool::Get())
        pool->CloseProtocol(attrs);
}

void GreenplumConnection::GetAllowableProtocolCustomizations(std::set<TString>& names) const {
    names = SQLODBCProtocol::ListAllowableCustomizations();
}

Collation GreenplumConnection::GetCollation() const {
    return m_serverCollation ? *m_serverCollation : GetUnknownCollation();
}

VersionNumber GreenplumConnection::GetServerVersion() const {
    return VersionNumber(GetServerVersionString(), u'.', u' ', 0);
}

DataValue GreenplumConnection::ShowServerVariable(const TString& name, DataType type) {
    // The leading :: picks the free function. Without it the name would find this member, which
    // takes no connection argument.
    return ::ShowServerVariable(*this, name, type);
}

void GreenplumConnection::LoadMetadata(MetadataRecordList& columns) {
    // Unlike PostgreSQL, the collation comes first and the relation's metadata last.
    TString locale = u"en-US";
    try {
        // Only data source errors fall back to en-US; other exceptions end the metadata load.
        locale = ShowServerVariable(u"lc_collate", DT_STRING).GetString();
    } catch (const DataSourceException&) {
        LogMessage(2, u"GreenplumConnection:  Unable to discover collation.");
    }
    // Receives the member by reference and fills it, which is what makes GetCollation stop
    // answering with the unknown collation.
    GreenplumDialect::Singleton()->LogServerCollation(locale, m_serverCollation);
    SQLConnection::LoadMetadata(columns);
}

void GreenplumConnection::SetAllowableCustomizations() {
    // The base list comes first and is extended. Both capabilities added here are switched on in
    // the constructor's table.
    SQLConnection::SetAllowableCustomizations();
    AddAllowableCustomization(CAP_CREATE_TEMP_TABLES);
    AddAllowableCustomization(20);
    AddAllowableAttributeCustomization(ODBCConstants::attrODBCConnectStringExtras);
}

TString GreenplumConnection::GetTestV1TablePrefix() const {
    return u"public";
}

const BaseDialect* GreenplumDialectByVersion(const VersionNumber&) {
    return GreenplumDialect::Singleton();
}

ConnectionAttributes GreenplumKeychainAttributeExtractor(ConnectionAttributes& attrs) {
    // Both keys go before the extraction, so they cannot end up among the attributes it returns.
    attrs.erase(TString(DataConnection::attrExpectedDriverVersion));
    attrs.erase(TString(DataConnection::attrNativeODBCProtocol));
    return ValidatingConnector::ExtractUnknownKeychainAttributes(attrs);
}
