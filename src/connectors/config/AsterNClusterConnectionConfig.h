/*
 * Declares a relational configuration that replaces the base class's answers on connection class,
 * port, prompts and properties, with a factory that hands it out as a BaseConnectionConfig so that
 * callers need not name the concrete type.
 */
#pragma once
// The connection configuration of Aster nCluster data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class AsterNClusterConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit AsterNClusterConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~AsterNClusterConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateAsterNClusterConnectionConfig(RefCntPtr<DataSource> dataSource);
