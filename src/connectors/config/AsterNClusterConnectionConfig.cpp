/*
 * Describes server connections to Aster nCluster that carry a pre-connect database and schemas.
 * The constructor sets these traits once, and the overrides then answer with constants, catalogue
 * strings and fixed yes or no values. Property lookups not settled here go on to the relational
 * base class.
 */
#include "connectors/config/AsterNClusterConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

AsterNClusterConnectionConfig::AsterNClusterConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    // Pairs with ShowDBNamePrompt returning true; change the two together so that the flag and the
    // prompt agree.
    SetHasPreConnectDatabase(true);
    SetHasSchemas(true);
}

AsterNClusterConnectionConfig::~AsterNClusterConnectionConfig() = default;

TString AsterNClusterConnectionConfig::GetConnectionClass() const {
    return TString(AsterNClusterConstants::valueClassAttr);
}

TString AsterNClusterConnectionConfig::GetDefaultPort() const {
    return TString(AsterNClusterConstants::valueDefaultPort);
}

bool AsterNClusterConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool AsterNClusterConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

// The two names tested here return at once, so the base class is not asked about them. The table
// plays no part in either answer.
TString AsterNClusterConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                        const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(80);
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateAsterNClusterConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<AsterNClusterConnectionConfig>(std::move(dataSource));
}
