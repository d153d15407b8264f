/*
 * Declares a relational configuration made up of overrides alone, with no data members, and a
 * factory that returns it as the base type. The SSL checkbox is among the prompts it answers for
 * itself.
 */
#pragma once
// The connection configuration of Amazon Redshift data sources.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class RedShiftConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit RedShiftConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~RedShiftConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowDBNamePrompt() const override;
    bool ShowSSLCheckbox() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateRedShiftConnectionConfig(RefCntPtr<DataSource> dataSource);
