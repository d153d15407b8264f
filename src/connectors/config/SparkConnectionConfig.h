/*
 * Lets Spark reuse the Hive configuration by deriving from it and overriding only the connection
 * class and the property lookup; callers build it through the factory, which hands it back as a
 * BaseConnectionConfig.
 */
#pragma once
// The connection configuration of Spark SQL data sources.

#include "connectors/config/HiveConnectionConfig.h"

class SparkConnectionConfig : public HiveConnectionConfig {
public:
    explicit SparkConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~SparkConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateSparkConnectionConfig(RefCntPtr<DataSource> dataSource);
