/*
 * Declares the Google Cloud SQL variant of the shared MySQL configuration, which replaces three of
 * its answers, and a factory that returns it as a BaseConnectionConfig so callers need not name
 * the class.
 */
#pragma once
// The connection configuration of Google Cloud SQL data sources.

#include "connectors/config/MySQLBaseConnectionConfig.h"

class GoogleCloudSQLConnectionConfig : public MySQLBaseConnectionConfig {
public:
    explicit GoogleCloudSQLConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~GoogleCloudSQLConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString GetDefaultPort() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateGoogleCloudSQLConnectionConfig(RefCntPtr<DataSource> dataSource);
