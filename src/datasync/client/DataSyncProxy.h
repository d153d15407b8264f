#pragma once
// The client's one way to the service's remote-agent REST API: six synchronous operations, each one
// request under remoteagentservice/api/1.0, with every failure turned into the exception the
// handlers act on. Posts a connection notification on success and when the service is unreachable.

#include "datasync/client/HttpMethod.h"
#include "platform/zyncore/TString.h"

#include <memory>

namespace DataSync {

class ClientLoginInformation;
class ClientSettings;
class DataSourceCollection;
class DataSyncNotificationManager;
class ErrorInformation;
class HttpRequest;
class ServiceConnectionSettings;
class SiteCollection;

class DataSyncProxy {
public:
    // Initialises libcurl for the process (a failure raises category 0, message 76).
    DataSyncProxy(std::shared_ptr<ServiceConnectionSettings> serviceConnectionSettingsValue,
                  std::shared_ptr<DataSyncNotificationManager> notificationManagerValue);
    DataSyncProxy(const DataSyncProxy&) = delete;
    DataSyncProxy& operator=(const DataSyncProxy&) = delete;
    ~DataSyncProxy();

    std::shared_ptr<ServiceConnectionSettings> GetServiceConnectionSettings() const {
        return serviceConnectionSettings;
    }

    // GET .../sites/ with the given credentials, which are wiped when the call ends.
    std::shared_ptr<SiteCollection> GetSites(std::unique_ptr<ClientLoginInformation> loginInformation);
    // POST .../sites/{site}/remoteagents/{client} {"timeZoneId": ...}; a 409 error reply raises the name
    // conflict (category 6, message 5).
    void RegisterClient(const ClientSettings& clientSettings, const TString& timeZoneId);
    // GET .../remoteagents/{client}/datasources?timeZoneId=...
    std::shared_ptr<DataSourceCollection> GetDataSources(const ClientSettings& clientSettings,
                                                         const TString& timeZoneId);
    // DELETE .../remoteagents/{client}/datasources/{uri}
    void DeleteDataSource(const ClientSettings& clientSettings, const TString& uri);
    // PUT .../remoteagents/{client}/error with the report's JSON text.
    void ReportError(const ClientSettings& clientSettings, const ErrorInformation& error);
    // DELETE .../sites/{site}/remoteagents/{client}
    void UnregisterClient(const ClientSettings& clientSettings);

private:
    TString ExecuteRequest(HttpMethod method, const TString& url,
                           const ClientLoginInformation& loginInformation, const TString& body);
    [[noreturn]] void ThrowErrorResponse(const HttpRequest& request, int statusCode, const TString& body);

    std::shared_ptr<ServiceConnectionSettings> serviceConnectionSettings;
    std::shared_ptr<DataSyncNotificationManager> notificationManager;
};

// {"timeZoneId": "<text>"}, pretty-printed.
TString MakeTimeZoneBody(const TString& timeZoneId);

} // namespace DataSync
