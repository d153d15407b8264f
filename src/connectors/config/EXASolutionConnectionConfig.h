/*
 * Declares a relational configuration with a fixed port prompt and its own property answers, plus
 * a factory returning it as a BaseConnectionConfig. Authentication and Init are not overridden and
 * stay with the base class.
 */
#pragma once
// The connection configuration of EXASolution data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class EXASolutionConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit EXASolutionConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~EXASolutionConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateEXASolutionConnectionConfig(RefCntPtr<DataSource> dataSource);
