/*
 * Gathers the settings of one HTTP request and hands them over in a single step. The setters
 * return the builder so that calls can be chained, and CreateRequest passes the whole builder to
 * the request's constructor. The body is the exception to plain assignment: it is filled in place,
 * in an object made together with the builder and shared through it.
 */
#include "datasync/client/HttpRequestBuilder.h"

#include "datasync/client/HttpRequest.h"
#include "datasync/client/HttpRequestData.h"
#include "datasync/client/ProxyServer.h"

namespace DataSync {

HttpRequestBuilder::HttpRequestBuilder() : m_body(std::make_shared<HttpRequestData>()) {}

HttpRequestBuilder& HttpRequestBuilder::SetRequestId(const boost::uuids::uuid& requestId) {
    m_requestId = requestId;
    return *this;
}

HttpRequestBuilder& HttpRequestBuilder::SetMethod(HttpMethod method) {
    m_method = method;
    return *this;
}

HttpRequestBuilder& HttpRequestBuilder::SetUrl(const TString& url) {
    m_url = url;
    return *this;
}

HttpRequestBuilder& HttpRequestBuilder::SetProxyServer(std::shared_ptr<ProxyServer> proxy) {
    m_proxy = std::move(proxy);
    return *this;
}

HttpRequestBuilder& HttpRequestBuilder::SetLoginInformation(const ClientLoginInformation& loginInformation) {
    // Only the address is kept, so a temporary passed here dangles once its full expression ends.
    m_loginInformation = &loginInformation;
    return *this;
}

HttpRequestBuilder& HttpRequestBuilder::SetConnectionTimeout(std::int64_t microseconds) {
    m_connectionTimeout = microseconds;
    return *this;
}

HttpRequestBuilder& HttpRequestBuilder::SetRequestTimeout(std::int64_t microseconds) {
    m_requestTimeout = microseconds;
    return *this;
}

HttpRequestBuilder& HttpRequestBuilder::SetMaxRedirects(std::int32_t maxRedirects) {
    m_maxRedirects = maxRedirects;
    return *this;
}

HttpRequestBuilder& HttpRequestBuilder::SetBody(const TString& body) {
    m_body->FillText(body);
    return *this;
}

std::shared_ptr<HttpRequest> HttpRequestBuilder::CreateRequest() const {
    // make_shared cannot reach the private constructor; this class can, as a friend.
    return std::shared_ptr<HttpRequest>(new HttpRequest(*this));
}

} // namespace DataSync
