#pragma once
// The connection configuration of Analysis Services data sources: a cube is reached through
// a server, or a local cube file; then a catalog and a cube are picked.

#include "platform/zyndata/HierarchicalDSConnectionConfig.h"

class MSASConnectionConfig : public HierarchicalDSConnectionConfig {
public:
    explicit MSASConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~MSASConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString ConnectionTypeLabel() const override;
    int GetAuthenticationMode() const override;
    std::vector<int> GetAuthenticationOptions() const override;
    int GetDefaultAuthenticationOption() const override;
    TString CatalogPrompt() const override;
    TString CatalogTerminology() const override;
    TString CubePrompt() const override;
    TString ConnectionSpecificationPrompt() const override;
    std::vector<ConnectionSpecificationOption> GetConnectionSpecificationOptions() const override;
    void ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString& optionId,
                                      const TString& value) override;

    // Identifiers of the options.
    static constexpr std::u16string_view kOptionRemoteServer = u"remoteServer";
    static constexpr std::u16string_view kOptionLocalCube = u"localCube";
};

RefCntPtr<BaseConnectionConfig> CreateMSASConnectionConfig(RefCntPtr<DataSource> dataSource);
