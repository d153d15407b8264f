/*
 * Supplies the Spark answers on top of the Hive configuration: its own connection class string and
 * its own connection type label. Whatever is not overridden here comes from HiveConnectionConfig,
 * so a change there also reaches Spark.
 */
#include "connectors/config/SparkConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"

SparkConnectionConfig::SparkConnectionConfig(RefCntPtr<DataSource> dataSource)
    : HiveConnectionConfig(std::move(dataSource)) {}

SparkConnectionConfig::~SparkConnectionConfig() = default;

TString SparkConnectionConfig::GetConnectionClass() const {
    return TString(SparkConstants::valueClassAttr);
}

// Only the type label is Spark's own; other properties, cross-database joins included, get Hive's
// answer.
TString SparkConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6515);
    return HiveConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateSparkConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<SparkConnectionConfig>(std::move(dataSource));
}
