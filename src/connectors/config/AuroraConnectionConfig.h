/*
 * Declares a thin layer over the MySQL configuration: whatever is not overridden here, prompts and
 * connection traits included, is inherited from it.
 */
#pragma once
// The connection configuration of Amazon Aurora data sources.

#include "connectors/config/MySQLBaseConnectionConfig.h"

class AuroraConnectionConfig : public MySQLBaseConnectionConfig {
public:
    explicit AuroraConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~AuroraConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateAuroraConnectionConfig(RefCntPtr<DataSource> dataSource);
