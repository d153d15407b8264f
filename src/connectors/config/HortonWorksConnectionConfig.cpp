/*
 * Adds to the shared Hive configuration only a connection class and a connection type label,
 * leaving the port, the authentication mode and the schema settings to HiveConnectionConfig.
 */
#include "connectors/config/HortonWorksConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

HortonWorksConnectionConfig::HortonWorksConnectionConfig(RefCntPtr<DataSource> dataSource)
    : HiveConnectionConfig(std::move(dataSource)) {}

HortonWorksConnectionConfig::~HortonWorksConnectionConfig() = default;

TString HortonWorksConnectionConfig::GetConnectionClass() const {
    return TString(HortonWorksConstants::valueClassAttr);
}

TString HortonWorksConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                      const TString& property) const {
    // Label requests end here. Other properties go to HiveConnectionConfig rather than straight to
    // the relational base, so an override added to the Hive class would take effect here too.
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6506);
    return HiveConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateHortonWorksConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<HortonWorksConnectionConfig>(std::move(dataSource));
}
