#pragma once
// The connection configuration of Greenplum data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class GreenplumConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit GreenplumConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~GreenplumConnectionConfig() override;

    // Takes the database of the parameters as the chosen database.
    void Init(RefCntPtr<DSConnectorParams> parameters) override;
    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateGreenplumConnectionConfig(RefCntPtr<DataSource> dataSource);
