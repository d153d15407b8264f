/*
 * Declares the MonetDB configuration on top of the relational base, together with its factory.
 */
#pragma once
// The connection configuration of MonetDB data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class MonetDBConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit MonetDBConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~MonetDBConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    // Overridden with a fixed answer although the constructor also sets the matching flag, so the
    // two have to be kept in step.
    bool HasPreConnectDatabase() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateMonetDBConnectionConfig(RefCntPtr<DataSource> dataSource);
