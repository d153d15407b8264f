/*
 * Declares the MapR variant of the Hive configuration, with two overrides and a factory that hands
 * the object out as a BaseConnectionConfig.
 */
#pragma once
// The connection configuration of MapR Hadoop Hive data sources.

#include "connectors/config/HiveConnectionConfig.h"

class MapRConnectionConfig : public HiveConnectionConfig {
public:
    explicit MapRConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~MapRConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateMapRConnectionConfig(RefCntPtr<DataSource> dataSource);
