#pragma once
// The connection configuration of PowerPivot workbook data sources: a cube is reached through
// a workbook on a SharePoint site, on a SharePoint share (UNC path), or on this computer; then a catalog and
// a cube are picked.

#include "platform/zyndata/HierarchicalDSConnectionConfig.h"

class PowerPivotConnectionConfig : public HierarchicalDSConnectionConfig {
public:
    explicit PowerPivotConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~PowerPivotConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString ConnectionTypeLabel() const override;
    int GetAuthenticationMode() const override;
    std::vector<int> GetAuthenticationOptions() const override;
    int GetDefaultAuthenticationOption() const override;
    TString CatalogPrompt() const override;
    TString CubePrompt() const override;
    std::vector<ConnectionSpecificationOption> GetConnectionSpecificationOptions() const override;
    void ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString& optionId,
                                      const TString& value) override;

    // Identifiers of the options.
    static constexpr std::u16string_view kOptionSharepointURL = u"sharepointURL";
    static constexpr std::u16string_view kOptionSharepointUNC = u"sharepointUNC";
    static constexpr std::u16string_view kOptionLocalExcel = u"localExcel";
};

RefCntPtr<BaseConnectionConfig> CreatePowerPivotConnectionConfig(RefCntPtr<DataSource> dataSource);
