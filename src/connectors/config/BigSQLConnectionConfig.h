#pragma once
// The connection configuration of IBM BigInsights (Big SQL) data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class BigSQLConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit BigSQLConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~BigSQLConnectionConfig() override;

    // Takes the database of the parameters as the chosen database.
    void Init(RefCntPtr<DSConnectorParams> parameters) override;
    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateBigSQLConnectionConfig(RefCntPtr<DataSource> dataSource);
