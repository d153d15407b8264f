/*
 * Declares the Sybase IQ variant of the relational configuration. Beyond the class, port and
 * property overrides it shares with Sybase ASE, it adds the three authentication methods, which
 * have to agree with one another, and a prompt for the database name.
 */
#pragma once
// The connection configuration of Sybase IQ data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class SybaseIQConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit SybaseIQConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~SybaseIQConnectionConfig() override;

    TString GetConnectionClass() const override;
    int GetAuthenticationMode() const override;
    std::vector<int> GetAuthenticationOptions() const override;
    int GetDefaultAuthenticationOption() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateSybaseIQConnectionConfig(RefCntPtr<DataSource> dataSource);
