/*
 * Declares the Vertica variant of the relational configuration, with its own connection class,
 * port, database name prompt and property answers, and the factory through which it is created as
 * a BaseConnectionConfig.
 */
#pragma once
// The connection configuration of Vertica data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class VerticaConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit VerticaConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~VerticaConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateVerticaConnectionConfig(RefCntPtr<DataSource> dataSource);
