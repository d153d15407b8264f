/*
 * Builds the sync client's services, wires them together and passes calls on to the handler that
 * does the work. The constructor creates the services in dependency order and calls Start only on
 * the client startable; the background services wait for Start and end with Stop. Data-source
 * calls (save setting a connection file path), both logout calls and error reports first pass
 * EnsureClientLoggedIn, which throws before the handler is reached. Start, Stop and that check
 * share the client mutex.
 */
#include "datasync/client/DataSyncClient.h"

#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientRegistrationHandler.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/DataSourceHandler.h"
#include "datasync/client/DataSourceRefreshManager.h"
#include "datasync/client/DataSyncConfiguration.h"
#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/DataSyncProxy.h"
#include "datasync/client/ErrorInformation.h"
#include "datasync/client/IDataSyncNotificationHandler.h"
#include "datasync/client/InstallationHandler.h"
#include "datasync/client/InternetConnectionMonitor.h"
#include "datasync/client/SecureStorage.h"
#include "datasync/common/DataSyncException.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/zyncore/Log.h"

namespace DataSync {
namespace {

constexpr int kMessageAlreadyRunning = 0;
constexpr int kMessageNotSignedIn = 3;
constexpr int kMessageNoConfiguration = 139;
constexpr int kMessageNoNotificationHandler = 140;
constexpr int kMessageNoStartable = 146;

} // namespace

// The configuration and the startable are moved into members first, so the checks below must test
// the members, not the emptied parameters. The notification handler stays in its parameter until
// it has been checked.
DataSyncClient::DataSyncClient(std::shared_ptr<DataSyncConfiguration> configuration,
                               std::shared_ptr<IDataSyncNotificationHandler> notificationHandler,
                               std::shared_ptr<IStartable> clientStartable)
    : m_configuration(std::move(configuration)), m_clientStartable(std::move(clientStartable)) {
    const DataSyncExceptionFactory& factory = DataSyncExceptionFactory::Instance();
    if (!m_configuration)
        throw factory.CreateException(18, kMessageNoConfiguration);
    if (!notificationHandler)
        throw factory.CreateException(20, kMessageNoNotificationHandler);
    if (!m_clientStartable)
        throw factory.CreateException(22, kMessageNoStartable);

    // The proxy shares this settings object, while the credential storage is given only the
    // service URL, here and once; this class never passes it a later one.
    const std::shared_ptr<ServiceConnectionSettings> serviceSettings =
        m_configuration->GetServiceConnectionSettings();
    // Created before the proxy, the data-source handler and the connection monitor, which all
    // receive it. The handler parameter is moved from here and must not be used below.
    m_notificationManager = std::make_shared<DataSyncNotificationManager>(std::move(notificationHandler));
    m_restClient = std::make_shared<DataSyncProxy>(serviceSettings, m_notificationManager);
    m_credentialStorage = std::make_shared<SecureStorage>(serviceSettings->GetServiceUrl());
    m_registrationHandler = std::make_shared<ClientRegistrationHandler>(m_restClient, m_credentialStorage);
    m_dataSourceHandler =
        std::make_shared<DataSourceHandler>(m_restClient, m_credentialStorage, m_notificationManager);
    m_installationHandler = std::make_shared<InstallationHandler>(m_registrationHandler);

    // Needs both handlers, so it can only be built after them. It shares the refresh settings
    // object held by the configuration.
    m_refreshScheduler = std::make_shared<DataSourceRefreshManager>(
        m_configuration->GetDataSourceRefreshSettings(), m_dataSourceHandler, m_registrationHandler);
    m_connectionMonitor = std::make_shared<InternetConnectionMonitor>(
        m_configuration->GetInternetConnectionMonitorInterval(), m_notificationManager);

    // The component manager is given raw pointers; the shared pointer members keep the services
    // alive. The monitor holds the notification manager directly and the scheduler reaches it
    // through the data-source handler, so it goes first: started before them and stopped after
    // them.
    m_componentManager.Add(m_notificationManager.get());
    m_componentManager.Add(m_refreshScheduler.get());
    m_componentManager.Add(m_connectionMonitor.get());
    // Must stay the last step: when a constructor throws, the destructor does not run, so a
    // failure after this line would leave the startable running with nobody to stop it.
    m_clientStartable->Start();
}

// The startable is stopped while all members still exist. They are then destroyed in reverse order
// of declaration, so the component manager goes before the services its raw pointers refer to;
// declaring it above them would break that.
DataSyncClient::~DataSyncClient() {
    StopComponentSafely(*m_clientStartable);
}

void DataSyncClient::Start() {
    const std::lock_guard lock(m_clientMutex);
    if (m_started)
        throw DataSyncExceptionFactory::Instance().CreateException(2, kMessageAlreadyRunning);
    m_componentManager.Start();
    // Set only after every service has started. If the component manager throws, the flag stays
    // false, so another Start is let through and Stop returns at once.
    m_started = true;
}

// Stopping a client that is not started does nothing, unlike a second Start, which throws. The
// flag is cleared last, so if the component manager throws, the client still counts as started and
// Stop can be called again.
void DataSyncClient::Stop() {
    const std::lock_guard lock(m_clientMutex);
    if (!m_started)
        return;
    m_componentManager.Stop();
    m_started = false;
}

// Asks the registration handler afresh on each call and keeps no answer here, so a login or logout
// counts from the next operation on.
void DataSyncClient::EnsureClientLoggedIn() {
    const std::lock_guard lock(m_clientMutex);
    if (!m_registrationHandler->IsClientLoggedIn())
        throw DataSyncExceptionFactory::Instance().CreateException(4, kMessageNotSignedIn);
}

void DataSyncClient::ReportError(const ErrorInformation& error) {
    // Outside the try block on purpose: a client that is not signed in raises to the caller, while
    // a DataSyncException from reading the login record or sending the report ends in the log.
    // Exceptions of other types still reach the caller.
    EnsureClientLoggedIn();
    try {
        const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
        m_restClient->ReportError(*record, error);
    } catch (const DataSyncException& e) {
        LogMessage(3, e.GetText());
    }
}

// Has no sign-in check, since this is the call that signs the client in.
void DataSyncClient::LoginClient(const ClientSettings& clientSettings) {
    m_registrationHandler->LoginClient(clientSettings);
}

void DataSyncClient::LogoutClient() {
    EnsureClientLoggedIn();
    m_registrationHandler->LogoutClient();
}

void DataSyncClient::ForceLogoutClient() {
    EnsureClientLoggedIn();
    m_registrationHandler->ForceLogoutClient();
}

bool DataSyncClient::IsClientLoggedIn() {
    return m_registrationHandler->IsClientLoggedIn();
}

// Takes ownership of the login information and hands it on, so the caller's pointer is empty
// afterwards.
void DataSyncClient::SetUserCredentials(std::unique_ptr<ClientLoginInformation> loginInformation) {
    m_registrationHandler->SetUserCredentials(std::move(loginInformation));
}

void DataSyncClient::ValidateUserCredentials(std::unique_ptr<ClientLoginInformation> loginInformation) {
    m_registrationHandler->ValidateUserCredentials(std::move(loginInformation));
}

std::shared_ptr<ClientSettings> DataSyncClient::GetClientSettings() {
    return m_registrationHandler->GetClientSettings();
}

std::shared_ptr<SiteCollection>
DataSyncClient::GetSites(std::unique_ptr<ClientLoginInformation> loginInformation) {
    return m_registrationHandler->GetSites(std::move(loginInformation));
}

std::shared_ptr<DataSourceCollection> DataSyncClient::GetDataSources() {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->GetDataSources();
}

std::shared_ptr<DataSourceCollection> DataSyncClient::GetCachedDataSources() {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->GetCachedDataSources();
}

void DataSyncClient::RemoveDataSource(const TString& uri) {
    EnsureClientLoggedIn();
    m_dataSourceHandler->RemoveDataSource(uri);
}

void DataSyncClient::SetDataSourceCredentials(const TString& uri,
                                              std::unique_ptr<ClientLoginInformation> loginInformation) {
    EnsureClientLoggedIn();
    m_dataSourceHandler->SetDataSourceCredentials(uri, std::move(loginInformation));
}

std::unique_ptr<ClientLoginInformation> DataSyncClient::GetDataSourceCredentials(const TString& uri) {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->GetDataSourceCredentials(uri);
}

void DataSyncClient::DeleteDataSourceCredentials(const TString& uri) {
    EnsureClientLoggedIn();
    m_dataSourceHandler->DeleteDataSourceCredentials(uri);
}

// Only borrows the login information, so the caller keeps it and can pass the same object to
// SetDataSourceCredentials after a successful test.
bool DataSyncClient::TestDataSourceConnection(const TString& uri,
                                              const ClientLoginInformation& loginInformation) {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->TestDataSourceConnection(uri, loginInformation);
}

std::int64_t DataSyncClient::RefreshDataSource(const TString& uri, int refreshType) {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->RefreshDataSource(uri, refreshType);
}

std::filesystem::path DataSyncClient::GetDataSourceConnectionFilePath(const TString& uri) {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->GetDataSourceConnectionFilePath(uri);
}

// The one data-source operation without a sign-in check here; reading the path back through its
// getter does need a signed-in client.
void DataSyncClient::SetDataSourceConnectionFilePath(const TString& uri, const std::filesystem::path& path) {
    m_dataSourceHandler->SetDataSourceConnectionFilePath(uri, path);
}

bool DataSyncClient::IsUsingWindowsAuthentication(const TString& uri) {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->IsUsingWindowsAuthentication(uri);
}

TString DataSyncClient::GetDataSourceUri(const TString& dataSourceName, const TString& projectName) {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->GetDataSourceUri(dataSourceName, projectName);
}

bool DataSyncClient::CanRefreshDataSource() {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->CanRefreshDataSource();
}

TString DataSyncClient::GetDataSourcesWebUrl() {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->GetDataSourcesWebUrl();
}

TString DataSyncClient::GetDataSourceWebUrl(const TString& uri) {
    EnsureClientLoggedIn();
    return m_dataSourceHandler->GetDataSourceWebUrl(uri);
}

void DataSyncClient::Install() {
    m_installationHandler->Install();
}

void DataSyncClient::Uninstall() {
    m_installationHandler->Uninstall();
}

void DataSyncClient::PreUpgrade() {
    m_installationHandler->PreUpgrade();
}

bool DataSyncClient::PostUpgrade() {
    return m_installationHandler->PostUpgrade();
}

void DataSyncClient::EnableAutoStart() {
    m_installationHandler->EnableAutoStart();
}

void DataSyncClient::DisableAutoStart() {
    m_installationHandler->DisableAutoStart();
}

} // namespace DataSync
