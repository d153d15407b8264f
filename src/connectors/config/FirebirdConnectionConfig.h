#pragma once
// The connection configuration of Firebird data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class FirebirdConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit FirebirdConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~FirebirdConnectionConfig() override;

    // Takes the database of the parameters as the chosen database.
    void Init(RefCntPtr<DSConnectorParams> parameters) override;
    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    bool ShowDBBrowseButton() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateFirebirdConnectionConfig(RefCntPtr<DataSource> dataSource);
