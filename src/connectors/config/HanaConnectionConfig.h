#pragma once
// The connection configuration of SAP HANA data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class HanaConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit HanaConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~HanaConnectionConfig() override;

    TString GetConnectionClass() const override;
    // The default port as a number.
    int DefaultPortNum() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    // The table-editing property answers yes when the table has database variables.
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;

    // Feature flag under which the table-editing property is offered.
    static constexpr int kTableEditingFeatureFlag = 16;

private:
    TString TableHasVariables(const QualifiedName& table) const;
};

RefCntPtr<BaseConnectionConfig> CreateHanaConnectionConfig(RefCntPtr<DataSource> dataSource);
