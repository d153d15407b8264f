/*
 * Carries out the client's data-source operations by joining the service proxy, the credential
 * store, the saved configuration and a refresh engine built per call. A download replaces the
 * cached collection and prunes the settings of sources that are gone; later lookups use that
 * cache. Three mutexes split the work: one for downloads and removals, one that admits a single
 * refresh at a time, and one around connection tests and engine lookups of file path,
 * authentication and URI. A DataSyncException during a refresh is logged, announced and rethrown;
 * if it carries a report, the cache and the service get it too.
 */
#include "datasync/client/DataSourceHandler.h"

#include "datasync/client/ClientIsUnauthorizedNotification.h"
#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientLogoutNotification.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/DataSourceCollection.h"
#include "datasync/client/DataSourceRefreshError.h"
#include "datasync/client/DataSourceRefreshFailedNotification.h"
#include "datasync/client/DataSourceRefreshFinishedNotification.h"
#include "datasync/client/DataSourceRefreshStartedNotification.h"
#include "datasync/client/DataSourcesDownloadedNotification.h"
#include "datasync/client/DataSyncConfiguration.h"
#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/DataSyncProxy.h"
#include "datasync/client/RefreshEngine.h"
#include "datasync/client/SecureStorage.h"
#include "datasync/client/UrlBuilder.h"
#include "datasync/common/DataSyncException.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/common/DateTimeTexts.h"
#include "platform/zyncore/Log.h"

namespace fs = std::filesystem;

namespace DataSync {
namespace {

constexpr int kMessageRefreshNotAllowed = 147;

} // namespace

// Starts with an empty collection so that lookups made before the first download find nothing
// instead of meeting a null pointer.
DataSourceHandler::DataSourceHandler(std::shared_ptr<DataSyncProxy> restClient,
                                     std::shared_ptr<SecureStorage> credentialStorage,
                                     std::shared_ptr<DataSyncNotificationManager> notificationManager)
    : m_restClient(std::move(restClient)), m_credentialStorage(std::move(credentialStorage)),
      m_notificationManager(std::move(notificationManager)),
      m_cachedDataSources(std::make_shared<DataSourceCollection>()) {}

DataSourceHandler::~DataSourceHandler() {
    m_cachedDataSources.reset();
    m_notificationManager.reset();
    m_credentialStorage.reset();
    m_restClient.reset();
}

// An exception from the download leaves the old cache in place, since the member is replaced only
// after the new collection has arrived and been sorted.
std::shared_ptr<DataSourceCollection> DataSourceHandler::GetDataSources() {
    const std::lock_guard lock(m_downloadMutex);
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    std::shared_ptr<DataSourceCollection> downloaded;
    try {
        downloaded = m_restClient->GetDataSources(*record, GetTimeZoneId());
    } catch (const ClientIsNotFoundException&) {
        // The service no longer knows the client: it is signed out here too.
        m_credentialStorage->DeleteAllCredentials();
        m_notificationManager->PostNotification(std::make_shared<ClientLogoutNotification>());
        throw;
    } catch (const ClientIsUnauthorizedException&) {
        // Unlike the case above, the saved credentials stay; the listeners are told and the error
        // goes on to the caller.
        m_notificationManager->PostNotification(std::make_shared<ClientIsUnauthorizedNotification>());
        throw;
    }
    downloaded->SortByNextRefreshAt();
    // Must come before ForgetRemovedDataSourceSettings, which compares the settings with this
    // member: against the old cache it would drop the settings of a source that has just appeared
    // and keep those of one just removed.
    m_cachedDataSources = downloaded;
    ForgetRemovedDataSourceSettings();
    m_notificationManager->PostNotification(std::make_shared<DataSourcesDownloadedNotification>(downloaded));
    return m_cachedDataSources;
}

std::shared_ptr<DataSourceCollection> DataSourceHandler::GetCachedDataSources() {
    return m_cachedDataSources;
}

// The service goes first: if that call raises, the cache, credentials and settings stay untouched.
// The cached collection is edited in place, so callers still holding it from GetCachedDataSources
// see the source disappear too.
void DataSourceHandler::RemoveDataSource(const TString& uri) {
    const std::lock_guard lock(m_downloadMutex);
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    m_restClient->DeleteDataSource(*record, uri);
    m_cachedDataSources->RemoveDataSource(uri);
    DeleteDataSourceCredentials(uri);
    ForgetDataSourceSettings(uri);
}

void DataSourceHandler::SetDataSourceCredentials(const TString& uri,
                                                 std::unique_ptr<ClientLoginInformation> loginInformation) {
    m_credentialStorage->WriteDataSourceCredentials(uri, std::move(loginInformation));
}

std::unique_ptr<ClientLoginInformation> DataSourceHandler::GetDataSourceCredentials(const TString& uri) {
    return m_credentialStorage->GetDataSourceCredentials(uri);
}

void DataSourceHandler::DeleteDataSourceCredentials(const TString& uri) {
    m_credentialStorage->DeleteDataSourceCredentials(uri);
}

// Uses the login passed in, not the stored one, so a login can be tried before it is saved.
bool DataSourceHandler::TestDataSourceConnection(const TString& uri,
                                                 const ClientLoginInformation& loginInformation) {
    const std::lock_guard lock(m_serverMutex);
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    return MakeRefreshEngine(record).TestConnection(uri, loginInformation);
}

std::int64_t DataSourceHandler::RefreshDataSource(const TString& uri, int refreshType) {
    // A second refresh is refused at once instead of waiting. This happens before the Started
    // notification, so a refused attempt posts nothing from here.
    const std::unique_lock lock(m_refreshMutex, std::try_to_lock);
    if (!lock.owns_lock())
        throw DataSyncExceptionFactory::Instance().CreateRefreshNotAllowedException(
            23, kMessageRefreshNotAllowed, uri);
    m_notificationManager->PostNotification(std::make_shared<DataSourceRefreshStartedNotification>(uri));
    std::int64_t rows = 0;
    try {
        rows = RunRefresh(uri, refreshType);
    } catch (const DataSourceRefreshException& e) {
        // This handler has to stand before the DataSyncException one, as the first match wins;
        // only here is there a report to pass on.
        RecordRefreshFailure(uri, e.GetCategory(), e.GetText(), e.GetErrorType(), e.GetRefreshError());
        throw;
    } catch (const DataSyncException& e) {
        // Without a report the failure is only logged and announced, with type Unknown; the cached
        // source and the service are left alone.
        RecordRefreshFailure(uri, e.GetCategory(), e.GetText(),
                             static_cast<std::int32_t>(RefreshErrorType::Unknown), nullptr);
        throw;
    }
    m_notificationManager->PostNotification(std::make_shared<DataSourceRefreshFinishedNotification>(uri));
    return rows;
}

// Gathers the login record, the stored credentials and the local file path, then hands them to one
// engine. The path is empty when none is saved for the URI. Failures are left to
// RefreshDataSource, which holds the refresh lock around this call.
std::int64_t DataSourceHandler::RunRefresh(const TString& uri, int refreshType) {
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    const std::unique_ptr<ClientLoginInformation> credentials =
        m_credentialStorage->GetDataSourceCredentials(uri);
    const fs::path connectionFilePath = GetLocalConnectionFilePath(uri);
    const std::int64_t rows =
        MakeRefreshEngine(record).Refresh(uri, connectionFilePath, *credentials, refreshType);
    LogMessage(2, u"The Data Source: " + uri + u" was refreshed successfully.");
    return rows;
}

void DataSourceHandler::RecordRefreshFailure(const TString& uri, std::int32_t category, const TString& text,
                                             std::int32_t refreshErrorType,
                                             const std::shared_ptr<DataSourceRefreshError>& errorReport) {
    LogMessage(4, u"The Data Source: " + uri + u" failed to refresh due to the following error: " + text);
    if (errorReport) {
        // A source missing from the cache skips this step, yet its error is still reported. The
        // report holds the code as received, so it is translated here; the category and type
        // parameters serve the notification instead.
        if (const std::shared_ptr<DataSource> dataSource = m_cachedDataSources->Find(uri)) {
            dataSource->SetRefreshErrorType(LookupRefreshErrorType(errorReport->GetErrorType()));
            dataSource->SetErrorAt(errorReport->GetErrorTime());
        }
        // Swallows DataSyncException itself, so the notification below still goes out when
        // reporting fails with one.
        ReportRefreshError(*errorReport);
    }
    m_notificationManager->PostNotification(
        std::make_shared<DataSourceRefreshFailedNotification>(uri, category, refreshErrorType));
}

void DataSourceHandler::ReportRefreshError(const DataSourceRefreshError& errorReport) {
    try {
        // Read inside the try, so that a DataSyncException from the credential store can't replace
        // the refresh error either.
        const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
        m_restClient->ReportError(*record, errorReport);
    } catch (const DataSyncException& e) {
        // Never hides the refresh failure being reported.
        LogMessage(3, e.GetText());
    }
}

fs::path DataSourceHandler::GetDataSourceConnectionFilePath(const TString& uri) {
    const fs::path local = GetLocalConnectionFilePath(uri);
    // A saved local path wins and needs neither lock nor engine; an entry whose path is empty
    // counts as no entry.
    if (!local.empty())
        return local;
    const std::lock_guard lock(m_serverMutex);
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    return MakeRefreshEngine(record).GetConnectionFilePath(uri);
}

void DataSourceHandler::SetDataSourceConnectionFilePath(const TString& uri, const fs::path& path) {
    const std::shared_ptr<DataSyncConfiguration> configuration = DataSyncConfiguration::LoadOrCreate();
    const std::shared_ptr<DataSourceRefreshSettings::SettingsMap> map =
        configuration->GetDataSourceRefreshSettings()->GetDataSourceSettingsMap();
    // An existing entry is changed in place; only an unknown URI gets a new one.
    if (const auto it = map->find(uri); it != map->end())
        it->second->SetConnectionFilePath(path);
    else
        map->emplace(uri, std::make_shared<DataSourceSettings>(uri, path));
    configuration->Save();
}

bool DataSourceHandler::IsUsingWindowsAuthentication(const TString& uri) {
    const std::lock_guard lock(m_serverMutex);
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    return MakeRefreshEngine(record).IsUsingWindowsAuthentication(uri);
}

TString DataSourceHandler::GetDataSourceUri(const TString& dataSourceName, const TString& projectName) {
    const std::lock_guard lock(m_serverMutex);
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    return MakeRefreshEngine(record).GetDataSourceUri(dataSourceName, projectName);
}

// Only a snapshot: the trial lock is released on return, so a refresh may start in between, and
// RefreshDataSource still makes its own attempt.
bool DataSourceHandler::CanRefreshDataSource() {
    const std::unique_lock lock(m_refreshMutex, std::try_to_lock);
    return lock.owns_lock();
}

TString DataSourceHandler::GetDataSourcesWebUrl() {
    return GetDataSourceWebUrl(TString());
}

// Adds one fragment segment at a time. For site sales and unified id 42 they are site, sales,
// datasources, 42, localExtractRefreshes; on the default site with an empty URI only datasources
// remains. A URI that is not in the cache raises outside the try below, so that error reaches the
// caller.
TString DataSourceHandler::GetDataSourceWebUrl(const TString& uri) {
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    UrlBuilder builder(m_restClient->GetServiceConnectionSettings()->GetServiceUrl());
    if (!record->IsDefaultSite())
        builder.AddFragmentSegment(u"site").AddFragmentSegment(record->GetSiteUri());
    builder.AddFragmentSegment(u"datasources");
    if (!uri.empty()) {
        const std::shared_ptr<DataSource> dataSource = m_cachedDataSources->GetDataSourceOrThrow(uri);
        builder.AddFragmentSegment(TString::number(dataSource->GetUnifiedDataSourceId()))
            .AddFragmentSegment(u"localExtractRefreshes");
    }
    const TString url = builder.Build();
    try {
        return MakeRefreshEngine(record).GetTrustedTicketUrl(url);
    } catch (const DataSyncException& e) {
        LogMessage(3,
                   u"The trusted ticket URL failed to get calculated. Using the original URL instead. Error "
                   u"Message: " +
                       e.GetText());
        return url;
    }
}

fs::path DataSourceHandler::GetLocalConnectionFilePath(const TString& uri) {
    const std::shared_ptr<DataSourceRefreshSettings> settings =
        DataSyncConfiguration::LoadOrCreate()->GetDataSourceRefreshSettings();
    const std::shared_ptr<DataSourceRefreshSettings::SettingsMap> map = settings->GetDataSourceSettingsMap();
    // Uses find because the index operator would insert an empty entry for an unknown URI.
    const auto it = map->find(uri);
    return it != map->end() ? it->second->GetConnectionFilePath() : fs::path();
}

void DataSourceHandler::ForgetDataSourceSettings(const TString& uri) {
    const std::shared_ptr<DataSyncConfiguration> configuration = DataSyncConfiguration::LoadOrCreate();
    configuration->GetDataSourceRefreshSettings()->GetDataSourceSettingsMap()->erase(uri);
    configuration->Save();
}

// Drops the entries whose URI is not in the current cache. With settings for sales and stock and a
// download holding stock and rent, sales goes, stock stays and rent gets no entry. An empty
// download clears them all.
void DataSourceHandler::ForgetRemovedDataSourceSettings() {
    const std::shared_ptr<DataSyncConfiguration> configuration = DataSyncConfiguration::LoadOrCreate();
    const std::shared_ptr<DataSourceRefreshSettings::SettingsMap> map =
        configuration->GetDataSourceRefreshSettings()->GetDataSourceSettingsMap();
    bool erased = false;
    for (auto it = map->begin(); it != map->end();) {
        if (m_cachedDataSources->Contains(it->first)) {
            ++it;
        } else {
            // Continues from the entry that erase returns, as the erased iterator can no longer be
            // stepped.
            it = map->erase(it);
            erased = true;
        }
    }
    if (erased)
        configuration->Save();
}

// Returns a new engine object for each call, built on the login record the caller has already
// read.
RefreshEngine DataSourceHandler::MakeRefreshEngine(const std::shared_ptr<ClientSettings>& record) const {
    return RefreshEngine(m_restClient->GetServiceConnectionSettings(), record);
}

} // namespace DataSync
