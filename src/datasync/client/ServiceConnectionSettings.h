#pragma once
// How the client reaches the service: the service and remote-agent URLs, the proxy, the time-outs,
// the redirect limit and the certificate switch. The "serviceConnectionSettings" part of the
// configuration file.

#include "datasync/client/JsonFieldHelpers.h"
#include "datasync/client/ProxyServer.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <cstdint>
#include <memory>

namespace DataSync {

class ServiceConnectionSettings {
public:
    using Duration = boost::posix_time::time_duration;

    // The service's public address, no remote-agent URL, no proxy, 30 s and 60 s, 5 redirects.
    ServiceConnectionSettings();
    // Both URLs go through their setters' checks.
    ServiceConnectionSettings(const TString& serviceUrl, const TString& remoteAgentServiceUrl,
                              const std::shared_ptr<ProxyServer>& proxyServer,
                              const Duration& connectionTimeout, const Duration& requestTimeout,
                              std::int32_t maxAttemptsToRedirectHttpRequests, bool ignoreCertificatesErrors);

    static const TString& GetDefaultServiceUrl();

    const TString& GetServiceUrl() const { return serviceUrl; }
    // A text that is not a service URL (an empty one too) raises category 18, message 129 with the text.
    void SetServiceUrl(const TString& url);
    const TString& GetRemoteAgentServiceUrl() const { return remoteAgentServiceUrl; }
    // An empty text clears it; any other is checked as by SetServiceUrl.
    void SetRemoteAgentServiceUrl(const TString& url);
    // The remote-agent URL when set, else the service URL: the base of every REST call.
    const TString& GetEffectiveRemoteAgentServiceUrl() const;
    std::shared_ptr<ProxyServer> GetProxyServer() const { return proxyServer; }
    // An empty pointer raises category 18, message 141.
    void SetProxyServer(const std::shared_ptr<ProxyServer>& proxy);
    const Duration& GetConnectionTimeout() const { return connectionTimeout; }
    void SetConnectionTimeout(const Duration& value) { connectionTimeout = value; }
    const Duration& GetRequestTimeout() const { return requestTimeout; }
    void SetRequestTimeout(const Duration& value) { requestTimeout = value; }
    std::int32_t GetMaxAttemptsToRedirectHttpRequests() const { return maxAttemptsToRedirectHttpRequests; }
    void SetMaxAttemptsToRedirectHttpRequests(std::int32_t value) {
        maxAttemptsToRedirectHttpRequests = value;
    }
    bool GetIgnoreCertificatesErrors() const { return ignoreCertificatesErrors; }
    void SetIgnoreCertificatesErrors(bool value) { ignoreCertificatesErrors = value; }

    // The proxy password protected.
    JsonObject ToJson() const;
    // The proxy password shown as "********".
    JsonObject ToMaskedJson() const;

private:
    JsonObject ToJson(bool maskSecrets) const;

    TString serviceUrl;
    TString remoteAgentServiceUrl;
    std::shared_ptr<ProxyServer> proxyServer;
    Duration connectionTimeout;
    Duration requestTimeout;
    std::int32_t maxAttemptsToRedirectHttpRequests;
    bool ignoreCertificatesErrors;
};

// "serviceUrl" is required (category 0, message 86); members of the wrong JSON type count as absent.
std::shared_ptr<ServiceConnectionSettings> ParseServiceConnectionSettings(const JsonObject& object);

} // namespace DataSync
