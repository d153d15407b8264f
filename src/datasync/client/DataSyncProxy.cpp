/*
 * Turns each service operation into a URL, a method and an optional JSON body, and passes them to
 * ExecuteRequest, the one place where requests are built, sent and judged. There a libcurl error
 * becomes a connection or web exception, a status outside 200 to 299 goes to ThrowErrorResponse,
 * and a good reply returns as text, which the two reading operations parse. Connection
 * notifications are posted from the same place, so the operations need not care about them.
 * Time-outs, redirect limit and proxy are read from the shared settings anew for each request.
 */
#include "datasync/client/DataSyncProxy.h"

#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/DataSourceCollection.h"
#include "datasync/client/DataSyncConnectionFailedNotification.h"
#include "datasync/client/DataSyncConnectionSucceededNotification.h"
#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/ErrorInformation.h"
#include "datasync/client/HttpRequest.h"
#include "datasync/client/HttpRequestBuilder.h"
#include "datasync/client/ProxyServer.h"
#include "datasync/client/RequestIdGenerator.h"
#include "datasync/client/ServiceConnectionSettings.h"
#include "datasync/client/ServiceErrorReply.h"
#include "datasync/client/SiteCollection.h"
#include "datasync/client/SystemProxy.h"
#include "datasync/client/UrlBuilder.h"
#include "datasync/common/DataSyncExceptionFactory.h"

#include <curl/curl.h>

namespace DataSync {

namespace {

const TString kAgentNotFound = u"RemoteAgentServiceErrors.AGENT_NOT_FOUND";

// Base / remoteagentservice / api / 1.0
UrlBuilder ServiceApi(const ServiceConnectionSettings& settings) {
    // A fresh builder per call, so callers can append their own segments without affecting one
    // another.
    UrlBuilder builder(settings.GetEffectiveRemoteAgentServiceUrl());
    builder.AddPathSegment(u"remoteagentservice").AddPathSegment(u"api").AddPathSegment(u"1.0");
    return builder;
}

// ... / sites / {site} / remoteagents / {client}
UrlBuilder RemoteAgent(const ServiceConnectionSettings& settings, const ClientSettings& client) {
    UrlBuilder builder = ServiceApi(settings);
    // Site and client name are added as segments of their own and not as joined text, which leaves
    // their encoding to the builder.
    builder.AddPathSegment(u"sites")
        .AddPathSegment(client.GetSiteUri())
        .AddPathSegment(u"remoteagents")
        .AddPathSegment(client.GetClientName());
    return builder;
}

bool IsConnectionFailure(int curlCode) {
    // With these codes the other side could not be resolved or reached, or the connection broke
    // while sending or receiving. Other codes, such as a time-out or a certificate failure, take
    // the default: they raise a web exception and post no failure notification.
    switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_NO_CONNECTION_AVAILABLE:
        return true;
    default:
        return false;
    }
}

} // namespace

TString MakeTimeZoneBody(const TString& timeZoneId) {
    JsonObject object = JsonObject::object();
    SetJsonString(object, u"timeZoneId", timeZoneId);
    return JsonObjectToText(object);
}

DataSyncProxy::DataSyncProxy(std::shared_ptr<ServiceConnectionSettings> serviceConnectionSettingsValue,
                             std::shared_ptr<DataSyncNotificationManager> notificationManagerValue)
    : serviceConnectionSettings(std::move(serviceConnectionSettingsValue)),
      notificationManager(std::move(notificationManagerValue)) {
    // libcurl counts its global initialisations, so each proxy object pairs one with the cleanup
    // in its destructor. When this throws, the destructor does not run, which is right because a
    // failed initialisation must not be paired with a cleanup.
    if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK)
        throw DataSyncExceptionFactory::Instance().CreateException(0, 76);
}

DataSyncProxy::~DataSyncProxy() {
    // Requests must have finished by now, since libcurl may not be used after the last cleanup.
    curl_global_cleanup();
}

std::shared_ptr<SiteCollection>
DataSyncProxy::GetSites(std::unique_ptr<ClientLoginInformation> loginInformation) {
    UrlBuilder url = ServiceApi(*serviceConnectionSettings);
    url.AddPathSegment(u"sites").SetTrailingSlash();
    // Uses the credentials passed in, where the other operations take theirs from the client
    // settings. This call owns them, so they are destroyed on return and also when the request
    // throws.
    const TString reply = ExecuteRequest(HttpMethod::GET, url.Build(), *loginInformation, TString());
    return ParseSiteCollection(reply);
}

void DataSyncProxy::RegisterClient(const ClientSettings& clientSettings, const TString& timeZoneId) {
    const UrlBuilder url = RemoteAgent(*serviceConnectionSettings, clientSettings);
    try {
        ExecuteRequest(HttpMethod::POST, url.Build(), clientSettings.GetLoginInformation(),
                       MakeTimeZoneBody(timeZoneId));
    } catch (const DataSyncWebResponseException& e) {
        // 409 is handled here and not in ThrowErrorResponse because it is read as a name conflict
        // just for registration; from other operations it stays a web response exception. Other
        // codes are rethrown unchanged, with their original type.
        if (e.GetResponseCode() == 409)
            DataSyncExceptionFactory::Instance().ThrowClientNameConflict(e.GetText());
        throw;
    }
}

std::shared_ptr<DataSourceCollection> DataSyncProxy::GetDataSources(const ClientSettings& clientSettings,
                                                                    const TString& timeZoneId) {
    UrlBuilder url = RemoteAgent(*serviceConnectionSettings, clientSettings);
    // The time zone travels in the query, as this GET has no body; the empty text passed below
    // stands for none.
    url.AddPathSegment(u"datasources").AddQueryParameter(u"timeZoneId", timeZoneId);
    const TString reply =
        ExecuteRequest(HttpMethod::GET, url.Build(), clientSettings.GetLoginInformation(), TString());
    return ParseDataSourceCollection(reply);
}

void DataSyncProxy::DeleteDataSource(const ClientSettings& clientSettings, const TString& uri) {
    UrlBuilder url = RemoteAgent(*serviceConnectionSettings, clientSettings);
    url.AddPathSegment(u"datasources").AddPathSegment(uri);
    ExecuteRequest(HttpMethod::DELETE, url.Build(), clientSettings.GetLoginInformation(), TString());
}

void DataSyncProxy::ReportError(const ClientSettings& clientSettings, const ErrorInformation& error) {
    UrlBuilder url = RemoteAgent(*serviceConnectionSettings, clientSettings);
    url.AddPathSegment(u"error");
    // A report that cannot be delivered raises like any other request, so a caller already
    // handling an error must expect an exception here.
    ExecuteRequest(HttpMethod::PUT, url.Build(), clientSettings.GetLoginInformation(), error.ToJsonText());
}

void DataSyncProxy::UnregisterClient(const ClientSettings& clientSettings) {
    const UrlBuilder url = RemoteAgent(*serviceConnectionSettings, clientSettings);
    // Same address as in RegisterClient; the method alone tells the two requests apart.
    ExecuteRequest(HttpMethod::DELETE, url.Build(), clientSettings.GetLoginInformation(), TString());
}

TString DataSyncProxy::ExecuteRequest(HttpMethod method, const TString& url,
                                      const ClientLoginInformation& loginInformation, const TString& body) {
    const ServiceConnectionSettings& settings = *serviceConnectionSettings;
    // A configured proxy counts only if it has a server name. Otherwise the system's choice for
    // this URL is taken, and if that is null too, HttpRequest connects directly.
    std::shared_ptr<ProxyServer> proxy = settings.GetProxyServer();
    if (!proxy || proxy->GetServerName().isEmpty())
        proxy = GetSystemProxyServer(url);

    // The time-outs go in as microseconds; HttpRequest reduces them to whole seconds.
    HttpRequestBuilder builder;
    builder.SetRequestId(NewRequestId())
        .SetMethod(method)
        .SetUrl(url)
        .SetProxyServer(proxy)
        .SetLoginInformation(loginInformation)
        .SetConnectionTimeout(settings.GetConnectionTimeout().total_microseconds())
        .SetRequestTimeout(settings.GetRequestTimeout().total_microseconds())
        .SetMaxRedirects(settings.GetMaxAttemptsToRedirectHttpRequests());
    // The certificate switch is deliberately not passed on: every HTTPS request verifies its peer.
    if (!body.isEmpty())
        builder.SetBody(body);

    const std::shared_ptr<HttpRequest> request = builder.CreateRequest();
    TString errorText;
    int statusCode = 0;
    TString headerText;
    TString replyText;
    const int curlCode = request->Perform(errorText, statusCode, headerText, replyText);
    // On a libcurl error Perform sets the error text alone, so status and reply must not be read
    // in this branch.
    if (curlCode != 0) {
        const DataSyncExceptionFactory& factory = DataSyncExceptionFactory::Instance();
        if (IsConnectionFailure(curlCode)) {
            // The manager may be null; the request then works the same without notifications.
            // Posting comes before the throw, so the handler learns of the outage whatever the
            // caller does with the exception.
            if (notificationManager)
                notificationManager->PostNotification(
                    std::make_shared<DataSyncConnectionFailedNotification>());
            throw factory.CreateConnectionException(curlCode, errorText);
        }
        throw factory.CreateWebException(curlCode, errorText);
    }
    // Success is reported for 200 to 299 only. A 204 passes; a 404 throws and posts neither
    // notification.
    if (statusCode < 200 || statusCode > 299)
        ThrowErrorResponse(*request, statusCode, replyText);
    if (notificationManager)
        notificationManager->PostNotification(std::make_shared<DataSyncConnectionSucceededNotification>());
    return replyText;
}

void DataSyncProxy::ThrowErrorResponse(const HttpRequest& request, int statusCode, const TString& body) {
    const DataSyncExceptionFactory& factory = DataSyncExceptionFactory::Instance();
    ServiceErrorReply reply;
    // Comes before the status checks, because they need the parsed message. A body that cannot be
    // parsed, for instance an HTML page from a proxy, is raised with its status and raw text, even
    // for a 401.
    if (!ParseServiceErrorReply(body, reply))
        throw factory.CreateException(25, 82, TString::number(statusCode), body);
    if (statusCode == 401)
        throw factory.CreateClientIsUnauthorizedException(reply.message);
    // Status and identifier must both match, as a 404 may also concern something other than the
    // client; it then raises the general exception below. Upper-casing both sides makes the
    // comparison ignore case.
    if (statusCode == 404 && reply.errorId.toUpper() == kAgentNotFound.toUpper())
        factory.ThrowClientIsNotFound(reply.message);
    // Keeps the status code, which RegisterClient tests for 409.
    throw factory.CreateWebResponseException(request.GetRequestId(), request.GetResponseId(), statusCode,
                                             reply.errorId, reply.message, reply.stack);
}

} // namespace DataSync
