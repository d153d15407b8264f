#pragma once
// The connection configuration of SAP BW data sources: a cube is reached through
// one of the SAP connections defined on this machine; then a catalog and a cube are picked.

#include "platform/zyndata/HierarchicalDSConnectionConfig.h"

class SapBWConnectionConfig : public HierarchicalDSConnectionConfig {
public:
    explicit SapBWConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~SapBWConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString ConnectionTypeLabel() const override;
    int GetAuthenticationMode() const override;
    std::vector<int> GetAuthenticationOptions() const override;
    int GetDefaultAuthenticationOption() const override;
    TString CatalogPrompt() const override;
    TString CatalogTerminology() const override;
    TString CubePrompt() const override;
    TString CubeTerminology() const override;
    std::vector<int> CubeMetadataCategories() const override;
    std::vector<ConnectionSpecificationOption> GetConnectionSpecificationOptions() const override;
    void ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString& optionId,
                                      const TString& value) override;
};

RefCntPtr<BaseConnectionConfig> CreateSapBWConnectionConfig(RefCntPtr<DataSource> dataSource);
