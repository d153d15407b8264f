#pragma once
// The connection configuration shared by the MySQL family (MySQL, Amazon Aurora, Google Cloud SQL): their
// common answers; each member names its own class.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

class MySQLBaseConnectionConfig : public RelationalDSConnectionConfig {
public:
    explicit MySQLBaseConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~MySQLBaseConnectionConfig() override;

    int GetAuthenticationMode() const override;
    TString GetDefaultPort() const override;
    bool ShowPortPrompt() const override;
    bool ShowSSLCheckbox() const override;
    bool ShowImportSSLCertLabel() const override;
    bool SSLRequiresCertificate() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};
