#pragma once
// The connection configuration of IBM DB2 data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class DB2ConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit DB2ConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~DB2ConnectionConfig() override;

    // Takes the database of the parameters as the chosen database.
    void Init(RefCntPtr<DSConnectorParams> parameters) override;
    TString GetConnectionClass() const override;
    int GetAuthenticationMode() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateDB2ConnectionConfig(RefCntPtr<DataSource> dataSource);
