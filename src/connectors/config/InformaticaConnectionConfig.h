/*
 * Declares a configuration that overrides most of the prompt answers of the relational base,
 * because this source asks for a service as well as a server, port and database name.
 */
#pragma once
// The connection configuration of Informatica Data Services data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class InformaticaConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit InformaticaConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~InformaticaConnectionConfig() override;

    TString GetConnectionClass() const override;
    // The mode, the options and the default option describe one choice and must agree with each
    // other.
    int GetAuthenticationMode() const override;
    std::vector<int> GetAuthenticationOptions() const override;
    int GetDefaultAuthenticationOption() const override;
    TString GetDBNamePrompt() const override;
    TString GetServicePrompt() const override;
    TString GetDefaultPort() const override;
    bool ShowServerPrompt() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    bool ShowDBBrowseButton() const override;
    // Read together with ServiceNameOptional: one shows the prompt, the other decides whether it
    // may stay blank.
    bool ShowServicePrompt() const override;
    bool ServiceNameOptional() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateInformaticaConnectionConfig(RefCntPtr<DataSource> dataSource);
