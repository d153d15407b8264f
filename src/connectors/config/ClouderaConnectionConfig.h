#pragma once
// The connection configuration of Cloudera Hadoop Hive, registered for the Hive class data sources.

#include "connectors/config/HiveConnectionConfig.h"

class ClouderaConnectionConfig : public HiveConnectionConfig {
public:
    explicit ClouderaConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~ClouderaConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateClouderaConnectionConfig(RefCntPtr<DataSource> dataSource);
