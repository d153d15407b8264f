#pragma once
// The connection configuration of Progress OpenEdge data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class ProgressOpenEdgeConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit ProgressOpenEdgeConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~ProgressOpenEdgeConnectionConfig() override;

    // Takes the database of the parameters as the chosen database.
    void Init(RefCntPtr<DSConnectorParams> parameters) override;
    TString GetConnectionClass() const override;
    int GetAuthenticationMode() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateProgressOpenEdgeConnectionConfig(RefCntPtr<DataSource> dataSource);
