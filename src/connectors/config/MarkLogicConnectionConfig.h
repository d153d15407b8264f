/*
 * Declares a configuration that derives straight from the relational base, overriding the class,
 * the port answers and the property lookup, with a factory that returns it through the base type.
 */
#pragma once
// The connection configuration of MarkLogic data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class MarkLogicConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit MarkLogicConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~MarkLogicConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateMarkLogicConnectionConfig(RefCntPtr<DataSource> dataSource);
