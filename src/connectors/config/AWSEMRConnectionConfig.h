/*
 * Declares a Hive configuration that overrides a few answers and inherits the rest, plus a factory
 * for it.
 */
#pragma once
// The connection configuration of Amazon EMR Hadoop Hive data sources.

#include "connectors/config/HiveConnectionConfig.h"

class AWSEMRConnectionConfig : public HiveConnectionConfig {
public:
    explicit AWSEMRConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~AWSEMRConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowDBNamePrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

// Lets a caller create the configuration through the base type without naming the class.
RefCntPtr<BaseConnectionConfig> CreateAWSEMRConnectionConfig(RefCntPtr<DataSource> dataSource);
