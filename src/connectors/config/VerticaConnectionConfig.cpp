/*
 * Describes a Vertica source as a server connection with schemas, a port and a database that is
 * named before connecting. The constructor sets the flags and the overrides supply the matching
 * prompts and values. Authentication is left to the relational base.
 */
#include "connectors/config/VerticaConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

VerticaConnectionConfig::VerticaConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    // Paired with ShowDBNamePrompt returning true, which gives the user the field for that
    // database.
    SetHasPreConnectDatabase(true);
}

VerticaConnectionConfig::~VerticaConnectionConfig() = default;

TString VerticaConnectionConfig::GetConnectionClass() const {
    return TString(VerticaConstants::valueClassAttr);
}

TString VerticaConnectionConfig::GetDefaultPort() const {
    return TString(VerticaConstants::valueDefaultPort);
}

bool VerticaConnectionConfig::ShowPortPrompt() const {
    return true;
}

bool VerticaConnectionConfig::ShowDBNamePrompt() const {
    return true;
}

TString VerticaConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(66);
    // Answered here so that the base class's own answer is not used; other properties still reach
    // it.
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(true);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateVerticaConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<VerticaConnectionConfig>(std::move(dataSource));
}
