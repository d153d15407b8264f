#pragma once
// The connection configuration of SQL Server data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class SQLServerConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit SQLServerConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~SQLServerConnectionConfig() override;

    TString GetConnectionClass() const override;
    int GetAuthenticationMode() const override;
    // Integrated first; the second choice depends on the mode, so a subclass reporting the
    // alternative-account mode offers that account instead of user name and password.
    std::vector<int> GetAuthenticationOptions() const override;
    int GetDefaultAuthenticationOption() const override;
    bool ShowUncommittedDataCheckbox() const override;
    bool ShowSSLCheckbox() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateSQLServerConnectionConfig(RefCntPtr<DataSource> dataSource);
