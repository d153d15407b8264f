/*
 * Describes a Netezza connection as a server connection that needs a database before connecting.
 * The constructor sets these traits, Init stores the database from the connector parameters, and
 * the getters answer for the port and the prompts.
 */
#include "connectors/config/NetezzaConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

NetezzaConnectionConfig::NetezzaConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasPreConnectDatabase(true);
}

NetezzaConnectionConfig::~NetezzaConnectionConfig() = default;

void NetezzaConnectionConfig::Init(RefCntPtr<DSConnectorParams> parameters) {
    // The base runs first so that it cannot replace the database name set on the next line. That
    // line dereferences the parameters unchecked, so they must not be null.
    RelationalDSConnectionConfig::Init(parameters);
    SetDatabaseName(parameters->Database());
}

TString NetezzaConnectionConfig::GetConnectionClass() const {
    return TString(NetezzaConstants::valueClassAttr);
}

TString NetezzaConnectionConfig::GetDefaultPort() const {
    return TString(NetezzaConstants::valueDefaultPort);
}

bool NetezzaConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool NetezzaConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

TString NetezzaConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(68);
    // Answered with false here, so the base's own answer for this property is not consulted.
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateNetezzaConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<NetezzaConnectionConfig>(std::move(dataSource));
}
