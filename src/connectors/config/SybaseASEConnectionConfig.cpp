/*
 * Describes a Sybase ASE source as a server connection with schemas, a port prompt and a default
 * port. The constructor sets the flags the relational base works from, and the overrides supply
 * the Sybase values. Unlike the Sybase IQ configuration, it asks for no database before connecting
 * and leaves authentication to the base class.
 */
#include "connectors/config/SybaseASEConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

SybaseASEConnectionConfig::SybaseASEConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
}

SybaseASEConnectionConfig::~SybaseASEConnectionConfig() = default;

TString SybaseASEConnectionConfig::GetConnectionClass() const {
    return TString(SybaseASEConstants::valueClassAttr);
}

TString SybaseASEConnectionConfig::GetDefaultPort() const {
    return TString(SybaseASEConstants::valueDefaultPort);
}

bool SybaseASEConnectionConfig::ShowPortPrompt() const {
    return true;
}

// Handles two properties here and passes the rest to the relational base, whose answer would
// otherwise also apply to cross-database joins.
TString SybaseASEConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                    const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6523);
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(true);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateSybaseASEConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<SybaseASEConnectionConfig>(std::move(dataSource));
}
