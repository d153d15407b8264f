#pragma once
// Everything the sync client does with data sources: downloads and caches the client's list, refreshes
// one data source at a time and reports its failures, removes data sources, and keeps their saved
// credentials (credential storage) and local connection-file paths (configuration file).

#include "datasync/client/IDataSourceHandler.h"
#include "datasync/client/RefreshEngine.h"

#include <mutex>

namespace DataSync {

class ClientSettings;
class DataSourceRefreshError;
class DataSyncNotificationManager;
class DataSyncProxy;
class SecureStorage;

class DataSourceHandler : public IDataSourceHandler {
public:
    DataSourceHandler(std::shared_ptr<DataSyncProxy> restClient,
                      std::shared_ptr<SecureStorage> credentialStorage,
                      std::shared_ptr<DataSyncNotificationManager> notificationManager);
    DataSourceHandler(const DataSourceHandler&) = delete;
    DataSourceHandler& operator=(const DataSourceHandler&) = delete;

    // The service's client-not-found reply deletes every credential of the client (signing it out) and
    // posts the logout notification; its unauthorised reply posts that notification. Both propagate.
    std::shared_ptr<DataSourceCollection> GetDataSources() override;
    std::shared_ptr<DataSourceCollection> GetCachedDataSources() override;
    // Removed at the service first; a refusal there keeps everything local.
    void RemoveDataSource(const TString& uri) override;
    void SetDataSourceCredentials(const TString& uri,
                                  std::unique_ptr<ClientLoginInformation> loginInformation) override;
    std::unique_ptr<ClientLoginInformation> GetDataSourceCredentials(const TString& uri) override;
    void DeleteDataSourceCredentials(const TString& uri) override;
    bool TestDataSourceConnection(const TString& uri,
                                  const ClientLoginInformation& loginInformation) override;
    // A refresh running on another thread raises category 23, message 147 at once. A failure is
    // logged, reported to the service when it carries a report, posted, and re-raised.
    std::int64_t RefreshDataSource(const TString& uri, int refreshType) override;
    // The local path when one is set, otherwise the one the server's definition gives.
    std::filesystem::path GetDataSourceConnectionFilePath(const TString& uri) override;
    // Needs no signed-in client.
    void SetDataSourceConnectionFilePath(const TString& uri, const std::filesystem::path& path) override;
    bool IsUsingWindowsAuthentication(const TString& uri) override;
    TString GetDataSourceUri(const TString& dataSourceName, const TString& projectName) override;
    bool CanRefreshDataSource() override;
    TString GetDataSourcesWebUrl() override;
    // Needs the data source in the cached collection (category 7, message 51); falls back to the URL
    // without trusted ticket when the ticket cannot be had.
    TString GetDataSourceWebUrl(const TString& uri) override;

    virtual ~DataSourceHandler();

private:
    std::int64_t RunRefresh(const TString& uri, int refreshType);
    void RecordRefreshFailure(const TString& uri, std::int32_t category, const TString& text,
                              std::int32_t refreshErrorType,
                              const std::shared_ptr<DataSourceRefreshError>& errorReport);
    void ReportRefreshError(const DataSourceRefreshError& errorReport);
    std::filesystem::path GetLocalConnectionFilePath(const TString& uri);
    void ForgetDataSourceSettings(const TString& uri);
    void ForgetRemovedDataSourceSettings();

    // The operations on the Crewbase server, each signed in with the client's login record.
    RefreshEngine MakeRefreshEngine(const std::shared_ptr<ClientSettings>& record) const;

    // Downloads and removals, one at a time.
    std::mutex m_downloadMutex;
    // Only ever tried: one refresh per process.
    std::recursive_mutex m_refreshMutex;
    // The server look-ups other than the refresh.
    std::mutex m_serverMutex;
    std::shared_ptr<DataSyncProxy> m_restClient;
    std::shared_ptr<SecureStorage> m_credentialStorage;
    std::shared_ptr<DataSyncNotificationManager> m_notificationManager;
    std::shared_ptr<DataSourceCollection> m_cachedDataSources;
};

} // namespace DataSync
