/*
 * Declares a relational configuration that adds overrides but no data members, plus a factory that
 * returns it as a reference to the base type, so a caller can create one without naming the class.
 */
#pragma once
// The connection configuration of ParAccel data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class ParAccelConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit ParAccelConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~ParAccelConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateParAccelConnectionConfig(RefCntPtr<DataSource> dataSource);
