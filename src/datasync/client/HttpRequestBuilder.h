#pragma once
// Describes one request of the REST client through chained setters and makes the libcurl request
// from it.

#include "datasync/client/HttpMethod.h"
#include "platform/zyncore/TString.h"

#include <boost/uuid/uuid.hpp>
#include <cstdint>
#include <memory>

namespace DataSync {

class ClientLoginInformation;
class HttpRequest;
class HttpRequestData;
class ProxyServer;

class HttpRequestBuilder {
public:
    HttpRequestBuilder();

    HttpRequestBuilder& SetRequestId(const boost::uuids::uuid& requestId);
    HttpRequestBuilder& SetMethod(HttpMethod method);
    HttpRequestBuilder& SetUrl(const TString& url);
    // An empty server name means no proxy.
    HttpRequestBuilder& SetProxyServer(std::shared_ptr<ProxyServer> proxy);
    // Not owned: must outlive CreateRequest.
    HttpRequestBuilder& SetLoginInformation(const ClientLoginInformation& loginInformation);
    // Microseconds; libcurl gets whole seconds.
    HttpRequestBuilder& SetConnectionTimeout(std::int64_t microseconds);
    HttpRequestBuilder& SetRequestTimeout(std::int64_t microseconds);
    HttpRequestBuilder& SetMaxRedirects(std::int32_t maxRedirects);
    // An empty text leaves the body empty; any other is stored as UTF-8.
    HttpRequestBuilder& SetBody(const TString& body);

    // A fresh libcurl handle with every option set. Failures raise category 0 exceptions (76, 59,
    // 97 to 100, 122).
    std::shared_ptr<HttpRequest> CreateRequest() const;

    const boost::uuids::uuid& GetRequestId() const { return m_requestId; }
    HttpMethod GetMethod() const { return m_method; }
    const TString& GetUrl() const { return m_url; }
    const std::shared_ptr<ProxyServer>& GetProxyServer() const { return m_proxy; }
    const ClientLoginInformation* GetLoginInformation() const { return m_loginInformation; }
    std::int64_t GetConnectionTimeout() const { return m_connectionTimeout; }
    std::int64_t GetRequestTimeout() const { return m_requestTimeout; }
    std::int32_t GetMaxRedirects() const { return m_maxRedirects; }
    const std::shared_ptr<HttpRequestData>& GetBody() const { return m_body; }

private:
    boost::uuids::uuid m_requestId{};
    HttpMethod m_method = HttpMethod::GET;
    TString m_url;
    std::shared_ptr<ProxyServer> m_proxy;
    const ClientLoginInformation* m_loginInformation = nullptr;
    std::int64_t m_connectionTimeout = 30'000'000;
    std::int64_t m_requestTimeout = 100'000'000;
    std::int32_t m_maxRedirects = 5;
    std::shared_ptr<HttpRequestData> m_body;
};

} // namespace DataSync
