#pragma once
// The connection configuration of Oracle data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

#include <vector>

class OracleConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit OracleConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~OracleConnectionConfig() override;

    TString GetConnectionClass() const override;
    int GetAuthenticationMode() const override;
    std::vector<int> GetAuthenticationOptions() const override;
    int GetDefaultAuthenticationOption() const override;
    // An Oracle connection offers no default port.
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowServicePrompt() const override;
    bool ServiceNameOptional() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;

    // The schemas, choosing the user's own schema (the first one named like the user, without
    // regard to case) when no usable schema is chosen yet.
    virtual int EnumerateSchemasForUser(std::vector<TString>& schemas);
};

RefCntPtr<BaseConnectionConfig> CreateOracleConnectionConfig(RefCntPtr<DataSource> dataSource);
