#pragma once
// The connection configuration of Essbase data sources: a cube is reached through
// the Essbase server, the only way to reach a cube; then a catalog and a cube are picked.

#include "platform/zyndata/HierarchicalDSConnectionConfig.h"

class EssbaseConnectionConfig : public HierarchicalDSConnectionConfig {
public:
    explicit EssbaseConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~EssbaseConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString ConnectionTypeLabel() const override;
    int GetAuthenticationMode() const override;
    std::vector<int> GetAuthenticationOptions() const override;
    int GetDefaultAuthenticationOption() const override;
    bool UserSpecifiedMeasuresDimension() const override { return true; }
    TString CatalogPrompt() const override;
    TString CatalogTerminology() const override;
    TString CubePrompt() const override;
    TString CubeTerminology() const override;
    std::vector<ConnectionSpecificationOption> GetConnectionSpecificationOptions() const override;
    void ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString& optionId,
                                      const TString& value) override;
};

RefCntPtr<BaseConnectionConfig> CreateEssbaseConnectionConfig(RefCntPtr<DataSource> dataSource);
