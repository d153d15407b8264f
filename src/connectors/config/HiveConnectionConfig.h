#pragma once
// The connection configuration shared by the Hadoop Hive family (Cloudera, Amazon EMR, Hortonworks, MapR,
// Spark): their common answers; each member names its own class.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class HiveConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit HiveConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~HiveConnectionConfig() override;

    int GetAuthenticationMode() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
};
