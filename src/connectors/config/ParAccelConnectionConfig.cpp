/*
 * Describes a ParAccel server connection by overriding a few answers of the relational base. The
 * constructor sets the connection's traits once, the class, port and prompt overrides return fixed
 * values, and a property not handled here is passed on to the base. The class keeps no data of its
 * own.
 */
#include "connectors/config/ParAccelConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

ParAccelConnectionConfig::ParAccelConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    SetHasPreConnectDatabase(true);
}

ParAccelConnectionConfig::~ParAccelConnectionConfig() = default;

TString ParAccelConnectionConfig::GetConnectionClass() const {
    return TString(ParAccelConstants::valueClassAttr);
}

TString ParAccelConnectionConfig::GetDefaultPort() const {
    return TString(ParAccelConstants::valueDefaultPort);
}

bool ParAccelConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool ParAccelConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

TString ParAccelConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                   const TString& property) const {
    // The table plays no part in the properties answered here, so each table of the connection
    // gets the same value. They are tested before the base is called, so these answers take the
    // place of the base's.
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(74);
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateParAccelConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<ParAccelConnectionConfig>(std::move(dataSource));
}
