/*
 * Declares a relational configuration with its own authentication mode, port prompt and label, and
 * a factory returning it as a BaseConnectionConfig. It overrides no Init, so the base class alone
 * handles the connector parameters.
 */
#pragma once
// The connection configuration of DataStax Enterprise data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class DataStaxConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit DataStaxConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~DataStaxConnectionConfig() override;

    TString GetConnectionClass() const override;
    int GetAuthenticationMode() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateDataStaxConnectionConfig(RefCntPtr<DataSource> dataSource);
