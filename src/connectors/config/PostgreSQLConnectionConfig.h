#pragma once
// The connection configuration of PostgreSQL data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class PostgreSQLConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit PostgreSQLConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~PostgreSQLConnectionConfig() override;

    // Takes the database of the parameters as the chosen database.
    void Init(RefCntPtr<DSConnectorParams> parameters) override;
    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    bool ShowSSLCheckbox() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreatePostgreSQLConnectionConfig(RefCntPtr<DataSource> dataSource);
