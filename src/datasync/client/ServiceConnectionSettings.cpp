/*
 * Holds the connection settings, checks them as they are set and converts them to and from JSON.
 * Parsing starts from a default-constructed object and overwrites only what the JSON supplies,
 * while writing leaves out members that say nothing beyond the defaults. The two directions
 * therefore depend on each other: a changed default also changes the meaning of files in which the
 * member is absent.
 */
#include "datasync/client/ServiceConnectionSettings.h"

#include "datasync/client/UrlBuilder.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/common/DateTimeTexts.h"

namespace DataSync {
namespace {

constexpr int kConfigurationCategory = 18;
constexpr int kMessageInvalidUrl = 129;
constexpr int kMessageNoProxy = 141;

const TString kServiceUrl = u"serviceUrl";
const TString kRemoteAgentServiceUrl = u"remoteAgentServiceUrl";
const TString kProxyServer = u"proxyServer";
const TString kConnectionTimeout = u"connectionTimeout";
const TString kRequestTimeout = u"requestTimeout";
const TString kMaxAttemptsToRedirect = u"maxAttemptsToRedirectHttpRequests";
const TString kIgnoreCertificatesErrors = u"ignoreCertificatesErrors";

// Returns its own argument, so the check can stand inside an assignment. Because it throws before
// the assignment happens, a refused URL leaves the previous value in place.
const TString& CheckedUrl(const TString& url) {
    if (!IsValidUrl(url))
        throw DataSyncExceptionFactory::Instance().CreateException(kConfigurationCategory, kMessageInvalidUrl,
                                                                   url);
    return url;
}

} // namespace

// The proxy is an empty record and not a null pointer, which lets ToJson use it without a test.
ServiceConnectionSettings::ServiceConnectionSettings()
    : serviceUrl(GetDefaultServiceUrl()), proxyServer(std::make_shared<ProxyServer>()),
      connectionTimeout(boost::posix_time::seconds(30)), requestTimeout(boost::posix_time::seconds(60)),
      maxAttemptsToRedirectHttpRequests(5), ignoreCertificatesErrors(false) {}

// Delegates to the default constructor first, so the setters work on fully built members. The
// service URL is checked before the remote-agent URL and the proxy; when several are bad, the
// first one is reported.
ServiceConnectionSettings::ServiceConnectionSettings(
    const TString& serviceUrlValue, const TString& remoteAgentServiceUrlValue,
    const std::shared_ptr<ProxyServer>& proxy, const Duration& connectionTimeoutValue,
    const Duration& requestTimeoutValue, std::int32_t maxAttemptsValue, bool ignoreCertificatesValue)
    : ServiceConnectionSettings() {
    SetServiceUrl(serviceUrlValue);
    SetRemoteAgentServiceUrl(remoteAgentServiceUrlValue);
    SetProxyServer(proxy);
    connectionTimeout = connectionTimeoutValue;
    requestTimeout = requestTimeoutValue;
    maxAttemptsToRedirectHttpRequests = maxAttemptsValue;
    ignoreCertificatesErrors = ignoreCertificatesValue;
}

const TString& ServiceConnectionSettings::GetDefaultServiceUrl() {
    static const TString url = u"https://online.veltara.example";
    return url;
}

void ServiceConnectionSettings::SetServiceUrl(const TString& url) {
    serviceUrl = CheckedUrl(url);
}

void ServiceConnectionSettings::SetRemoteAgentServiceUrl(const TString& url) {
    remoteAgentServiceUrl = url.empty() ? TString() : CheckedUrl(url);
}

const TString& ServiceConnectionSettings::GetEffectiveRemoteAgentServiceUrl() const {
    // Evaluated at each call, so while no remote-agent URL is set, a later change of the service
    // URL is followed.
    return remoteAgentServiceUrl.empty() ? serviceUrl : remoteAgentServiceUrl;
}

void ServiceConnectionSettings::SetProxyServer(const std::shared_ptr<ProxyServer>& proxy) {
    // Keeps the pointer non-null for ToJson, which dereferences it unchecked.
    if (!proxy)
        throw DataSyncExceptionFactory::Instance().CreateException(kConfigurationCategory, kMessageNoProxy);
    proxyServer = proxy;
}

JsonObject ServiceConnectionSettings::ToJson() const {
    return ToJson(false);
}

JsonObject ServiceConnectionSettings::ToMaskedJson() const {
    return ToJson(true);
}

// Both public forms share this body, so they differ only in how the proxy record is written.
JsonObject ServiceConnectionSettings::ToJson(bool maskSecrets) const {
    JsonObject object = JsonObject::object();
    SetJsonString(object, kServiceUrl, serviceUrl);
    if (!remoteAgentServiceUrl.empty())
        SetJsonString(object, kRemoteAgentServiceUrl, remoteAgentServiceUrl);
    // The server name decides whether there is a proxy at all: a record with a user name but no
    // server name is not written.
    if (!proxyServer->GetServerName().empty())
        SetJsonObject(object, kProxyServer,
                      maskSecrets ? proxyServer->ToMaskedJson() : proxyServer->ToJson());
    SetJsonString(object, kConnectionTimeout, DurationToTString(connectionTimeout));
    SetJsonString(object, kRequestTimeout, DurationToTString(requestTimeout));
    SetJsonInt(object, kMaxAttemptsToRedirect, maxAttemptsToRedirectHttpRequests);
    // Written only when true; an absent member is read back as the default, false.
    if (ignoreCertificatesErrors)
        SetJsonBool(object, kIgnoreCertificatesErrors, true);
    return object;
}

std::shared_ptr<ServiceConnectionSettings> ParseServiceConnectionSettings(const JsonObject& object) {
    auto settings = std::make_shared<ServiceConnectionSettings>();
    // Required even though a default exists: the default serves new settings, not an incomplete
    // file. With only this member present the result has 30 s, 60 s, 5 redirects and certificate
    // errors not ignored.
    settings->SetServiceUrl(GetRequiredJsonString(object, kServiceUrl));
    // An empty text here has the same effect as an absent member, since the setter clears the URL.
    if (TString url; TryGetJsonString(object, kRemoteAgentServiceUrl, url))
        settings->SetRemoteAgentServiceUrl(url);
    if (JsonObject proxy; TryGetJsonObject(object, kProxyServer, proxy))
        settings->SetProxyServer(ParseProxyServer(proxy));
    // Shared by both time-outs; each reads it only after its own successful lookup, so the first
    // value cannot slip into the second.
    boost::posix_time::time_duration duration;
    if (TryGetJsonDuration(object, kConnectionTimeout, duration))
        settings->SetConnectionTimeout(duration);
    if (TryGetJsonDuration(object, kRequestTimeout, duration))
        settings->SetRequestTimeout(duration);
    if (std::int32_t attempts = 0; TryGetJsonInt(object, kMaxAttemptsToRedirect, attempts))
        settings->SetMaxAttemptsToRedirectHttpRequests(attempts);
    if (bool ignore = false; TryGetJsonBool(object, kIgnoreCertificatesErrors, ignore))
        settings->SetIgnoreCertificatesErrors(ignore);
    return settings;
}

} // namespace DataSync
