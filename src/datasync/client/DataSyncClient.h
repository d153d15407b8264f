#pragma once
// The one object through which the command-line front end reaches the sync client core: it builds and
// owns the client's services, brings up the processing environment through the client startable it is
// given, and forwards the registration, data-source and installation operations to their handlers, first
// checking that a client is signed in where that is needed.

#include "datasync/client/IClientRegistrationHandler.h"
#include "datasync/client/IDataSourceHandler.h"
#include "datasync/client/IDataSyncClient.h"
#include "datasync/client/IInstallationHandler.h"
#include "datasync/startup/StartableComponentManager.h"

#include <memory>
#include <mutex>

namespace DataSync {

class ClientRegistrationHandler;
class DataSourceHandler;
class DataSourceRefreshManager;
class DataSyncConfiguration;
class DataSyncNotificationManager;
class DataSyncProxy;
class IDataSyncNotificationHandler;
class InstallationHandler;
class InternetConnectionMonitor;
class SecureStorage;

class DataSyncClient : public IDataSyncClient,
                       public IClientRegistrationHandler,
                       public IDataSourceHandler,
                       public IInstallationHandler {
public:
    // A missing configuration raises category 18, message 139; a missing handler category 20, message
    // 140; a missing startable category 22, message 146. Starts the client startable last.
    DataSyncClient(std::shared_ptr<DataSyncConfiguration> configuration,
                   std::shared_ptr<IDataSyncNotificationHandler> notificationHandler,
                   std::shared_ptr<IStartable> clientStartable);
    DataSyncClient(const DataSyncClient&) = delete;
    DataSyncClient& operator=(const DataSyncClient&) = delete;
    // Stops the client startable (a failure is logged), then the services still started.
    ~DataSyncClient() override;

    // Starts the background services; a started client raises category 2, message 0.
    void Start() override;
    void Stop() override;
    // Sends an error report of the signed-in client; a failure to send is only logged.
    void ReportError(const ErrorInformation& error) override;

    void LoginClient(const ClientSettings& clientSettings) override;
    void LogoutClient() override;
    void ForceLogoutClient() override;
    bool IsClientLoggedIn() override;
    void SetUserCredentials(std::unique_ptr<ClientLoginInformation> loginInformation) override;
    void ValidateUserCredentials(std::unique_ptr<ClientLoginInformation> loginInformation) override;
    std::shared_ptr<ClientSettings> GetClientSettings() override;
    std::shared_ptr<SiteCollection>
    GetSites(std::unique_ptr<ClientLoginInformation> loginInformation) override;

    std::shared_ptr<DataSourceCollection> GetDataSources() override;
    std::shared_ptr<DataSourceCollection> GetCachedDataSources() override;
    void RemoveDataSource(const TString& uri) override;
    void SetDataSourceCredentials(const TString& uri,
                                  std::unique_ptr<ClientLoginInformation> loginInformation) override;
    std::unique_ptr<ClientLoginInformation> GetDataSourceCredentials(const TString& uri) override;
    void DeleteDataSourceCredentials(const TString& uri) override;
    bool TestDataSourceConnection(const TString& uri,
                                  const ClientLoginInformation& loginInformation) override;
    std::int64_t RefreshDataSource(const TString& uri, int refreshType) override;
    std::filesystem::path GetDataSourceConnectionFilePath(const TString& uri) override;
    void SetDataSourceConnectionFilePath(const TString& uri, const std::filesystem::path& path) override;
    bool IsUsingWindowsAuthentication(const TString& uri) override;
    TString GetDataSourceUri(const TString& dataSourceName, const TString& projectName) override;
    bool CanRefreshDataSource() override;
    TString GetDataSourcesWebUrl() override;
    TString GetDataSourceWebUrl(const TString& uri) override;

    // None of these needs a signed-in client.
    void Install() override;
    void Uninstall() override;
    void PreUpgrade() override;
    bool PostUpgrade() override;
    void EnableAutoStart() override;
    void DisableAutoStart() override;

    bool IsStarted() const { return m_started; }

private:
    // Not signed in raises category 4, message 3. The lock covers the check only.
    void EnsureClientLoggedIn();

    // Guards the started flag with the component manager's start and stop, and the signed-in check;
    // never held while a handler runs.
    std::recursive_mutex m_clientMutex;
    std::shared_ptr<DataSyncConfiguration> m_configuration;
    std::shared_ptr<DataSyncNotificationManager> m_notificationManager;
    std::shared_ptr<DataSyncProxy> m_restClient;
    std::shared_ptr<SecureStorage> m_credentialStorage;
    std::shared_ptr<ClientRegistrationHandler> m_registrationHandler;
    std::shared_ptr<DataSourceHandler> m_dataSourceHandler;
    std::shared_ptr<InstallationHandler> m_installationHandler;
    std::shared_ptr<DataSourceRefreshManager> m_refreshScheduler;
    std::shared_ptr<InternetConnectionMonitor> m_connectionMonitor;
    std::shared_ptr<IStartable> m_clientStartable;
    // The background services, started in this order and stopped in reverse: the notification
    // manager, the refresh scheduler, the connection monitor.
    StartableComponentManager m_componentManager;
    bool m_started = false;
};

} // namespace DataSync
