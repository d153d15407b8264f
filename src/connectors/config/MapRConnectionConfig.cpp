/*
 * Supplies the connection class and the connection type label for MapR, and takes its port,
 * prompts and authentication mode from the shared Hive configuration.
 */
#include "connectors/config/MapRConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

MapRConnectionConfig::MapRConnectionConfig(RefCntPtr<DataSource> dataSource)
    : HiveConnectionConfig(std::move(dataSource)) {}

MapRConnectionConfig::~MapRConnectionConfig() = default;

TString MapRConnectionConfig::GetConnectionClass() const {
    return TString(MapRConstants::valueClassAttr);
}

TString MapRConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6499);
    // Must call the Hive class, the direct base, so that property answers added there for the
    // whole family also reach MapR.
    return HiveConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateMapRConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<MapRConnectionConfig>(std::move(dataSource));
}
