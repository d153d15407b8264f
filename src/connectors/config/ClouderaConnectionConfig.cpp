/*
 * Reuses the Hive configuration for Cloudera, changing its label and its answer on cross-database
 * joins. The constructor adds no traits to those of the Hive base.
 */
#include "connectors/config/ClouderaConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

ClouderaConnectionConfig::ClouderaConnectionConfig(RefCntPtr<DataSource> dataSource)
    : HiveConnectionConfig(std::move(dataSource)) {}

ClouderaConnectionConfig::~ClouderaConnectionConfig() = default;

TString ClouderaConnectionConfig::GetConnectionClass() const {
    // Returns the Hive class constant, not one of Cloudera's own, so code that goes by the class
    // sees a Hive connection.
    return TString(HiveConstants::valueClassAttr);
}

TString ClouderaConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                   const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6466);
    // Answered before the Hive base is reached, so joins across databases are allowed whatever
    // that class would say.
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(true);
    return HiveConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateClouderaConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<ClouderaConnectionConfig>(std::move(dataSource));
}
