/*
 * Describes server connections to EXASolution that offer schemas but no databases. The constructor
 * sets those traits, the overrides supply the class, port and label, and the relational base class
 * answers for the rest, authentication included.
 */
#include "connectors/config/EXASolutionConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

EXASolutionConnectionConfig::EXASolutionConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    // Keeps the database level out of the connection; schemas are the level that is offered above
    // tables.
    SetHasDatabases(false);
}

EXASolutionConnectionConfig::~EXASolutionConnectionConfig() = default;

TString EXASolutionConnectionConfig::GetConnectionClass() const {
    return TString(EXASolutionConstants::valueClassAttr);
}

TString EXASolutionConnectionConfig::GetDefaultPort() const {
    return TString(EXASolutionConstants::valueDefaultPort);
}

bool EXASolutionConnectionConfig::ShowPortPrompt() const {
    return true;
}

TString EXASolutionConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                      const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6886);
    // Says yes to cross-database joins even though the constructor turns databases off: the two
    // settings are separate, and changing one does not change the other.
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(true);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateEXASolutionConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<EXASolutionConnectionConfig>(std::move(dataSource));
}
