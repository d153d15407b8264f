/*
 * Declares the Hortonworks variant of the Hive configuration, which overrides just the connection
 * class and the property lookup, together with the factory that returns it through the base type.
 */
#pragma once
// The connection configuration of Hortonworks Hadoop Hive data sources.

#include "connectors/config/HiveConnectionConfig.h"

class HortonWorksConnectionConfig : public HiveConnectionConfig {
public:
    explicit HortonWorksConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~HortonWorksConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateHortonWorksConnectionConfig(RefCntPtr<DataSource> dataSource);
