#pragma once
// The connection configuration of Google BigQuery data sources. The data layer's database is a
// BigQuery project and its schema a dataset: the configuration lists the projects the account sees,
// keeps the chosen project's catalog (and, for the public data sets, the project queries run in) in
// the attributes, and, for connections through the ODBC driver, writes the driver's settings into the
// ODBC connect-string extras.

#include "platform/zyndata/RelationalDSConnectionConfig.h"

#include <unordered_map>

class BigQueryConnectionConfig : public RelationalDSConnectionConfig {
public:
    // Fills the map of project names to catalogs that the attributes' credentials can see.
    using ProjectLister = void (*)(const ConnectionAttributes& attrs, ConnectionAttributes& projects);

    explicit BigQueryConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~BigQueryConnectionConfig() override;

    // The BigQuery connector installs its project listing here at registration; until then a listing
    // raises a DataSourceException (unsupported platform).
    static void SetProjectLister(ProjectLister lister);

    void Init(RefCntPtr<DSConnectorParams> parameters) override;
    TString GetConnectionClass() const override;
    bool ShouldEnumerateSchemas() const override;
    bool ShouldEnumerateTables() const override;
    bool AllowCustomDatabase() const override { return true; }
    bool AllowCustomSchema() const override { return true; }
    // The project names, sorted without regard to case.
    int EnumerateDatabases(std::vector<TString>& names) const override;
    TString DatabaseName() const override;
    using RelationalDSConnectionConfig::SetDatabaseName;
    using RelationalDSConnectionConfig::SetSchemaName;
    // A new project drops the chosen dataset.
    void SetDatabaseName(ConnectionAttributes& attrs, const TString& name) override;
    void SetSchemaName(ConnectionAttributes& attrs, const TString& name) override;
    NewTableRelation BuildNewTableRelation(RefCntPtr<DataConnection> connection,
                                           const QualifiedName& table) override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
    void ClearDatabaseCache() override;

    virtual TString GetProjectLabel() const;
    virtual TString GetDatasetLabel() const;
    virtual TString GetProjectPlaceholderText() const;

    // The ODBC driver's settings as the last edit left them (empty on the native protocol).
    const std::unordered_map<TString, TString>& GetDriverSettings() const { return m_driverSettings; }

private:
    // For connections through the ODBC driver: the driver settings from the OAuth attributes, the
    // catalog of the chosen project, and the settings written into the connect-string extras.
    void UpdateODBCAttributes(ConnectionAttributes& attrs);

    std::unordered_map<TString, TString> m_driverSettings;
    mutable ConnectionAttributes m_projects;
    mutable bool m_projectsStale = true;
};

RefCntPtr<BaseConnectionConfig> CreateBigQueryConnectionConfig(RefCntPtr<DataSource> dataSource);
