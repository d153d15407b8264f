/*
 * Declares the Sybase ASE variant of the relational configuration, which differs from its base in
 * connection class, port handling and two join properties, and the factory that returns it as a
 * BaseConnectionConfig.
 */
#pragma once
// The connection configuration of Sybase ASE data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class SybaseASEConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit SybaseASEConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~SybaseASEConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateSybaseASEConnectionConfig(RefCntPtr<DataSource> dataSource);
