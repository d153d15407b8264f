/*
 * Declares the Vectorwise variant of the relational configuration, which replaces the
 * authentication methods, the server prompt and the database name prompt but has no port
 * overrides; the factory returns it as a BaseConnectionConfig.
 */
#pragma once
// The connection configuration of Actian Vectorwise data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class VectorWiseConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit VectorWiseConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~VectorWiseConnectionConfig() override;

    TString GetConnectionClass() const override;
    int GetAuthenticationMode() const override;
    std::vector<int> GetAuthenticationOptions() const override;
    int GetDefaultAuthenticationOption() const override;
    TString GetServerPrompt() const override;
    bool ShowDBNamePrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateVectorWiseConnectionConfig(RefCntPtr<DataSource> dataSource);
