#pragma once
// The connection configuration of Teradata OLAP data sources: a cube is reached through
// one of the connections the OLAP provider defines; then a catalog and a cube are picked.

#include "platform/zyndata/HierarchicalDSConnectionConfig.h"

class TeradataOLAPConnectionConfig : public HierarchicalDSConnectionConfig {
public:
    explicit TeradataOLAPConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~TeradataOLAPConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString ConnectionTypeLabel() const override;
    int GetAuthenticationMode() const override;
    std::vector<int> GetAuthenticationOptions() const override;
    int GetDefaultAuthenticationOption() const override;
    TString CatalogPrompt() const override;
    TString CubePrompt() const override;
    std::vector<int> CubeMetadataCategories() const override;
    std::vector<ConnectionSpecificationOption> GetConnectionSpecificationOptions() const override;
    void ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString& optionId,
                                      const TString& value) override;
};

RefCntPtr<BaseConnectionConfig> CreateTeradataOLAPConnectionConfig(RefCntPtr<DataSource> dataSource);
