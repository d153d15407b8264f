#pragma once
// One request of the REST client over libcurl's easy interface, performed synchronously on the
// caller's thread. Owns its easy handle and header list; a fresh handle per request.

#include "datasync/client/HttpMethod.h"
#include "platform/zyncore/TString.h"

#include <array>
#include <boost/uuid/uuid.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

typedef void CURL;

namespace DataSync {

class ClientLoginInformation;
class CurlList;
class HttpRequestBuilder;
class HttpRequestData;

class HttpRequest {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // libcurl's result code, 0 on success. Only then are status, headers and body set; otherwise the
    // error text is. An unreadable status raises category 0, message 93.
    int Perform(TString& errorText, int& statusCode, TString& headerText, TString& bodyText);

    // The value of a response header of the last Perform (the last one when repeated), else empty. A
    // line counts only when it splits, at runs of ":" and blanks, into exactly the name (in any letter
    // case) and one value; the carriage return stays part of the value.
    TString GetResponseHeader(const TString& name) const;
    // The service's response identifier: the "X-Response-ID" header, without its line end.
    TString GetResponseId() const;

    const boost::uuids::uuid& GetRequestId() const { return requestId; }

    static constexpr const char16_t* kResponseIdHeader = u"X-Response-ID";

private:
    friend class HttpRequestBuilder;
    explicit HttpRequest(const HttpRequestBuilder& builder);

    void SetOptions(HttpMethod method, const ClientLoginInformation& loginInformation,
                    std::int64_t connectionTimeout, std::int64_t requestTimeout, std::int32_t maxRedirects);

    boost::uuids::uuid requestId;
    std::string url;
    std::string proxyHost;
    std::int32_t proxyPort = 0;
    std::int32_t proxyProtocol = 0;
    std::string proxyUserName;
    std::string proxyPassword;
    CURL* easyHandle = nullptr;
    std::shared_ptr<CurlList> headerList;
    std::shared_ptr<HttpRequestData> body;
    std::string responseHeaderText;
    std::string responseBodyText;
    std::array<char, 257> errorBuffer{};
};

// libcurl's write callback: appends size * count bytes to the target string.
std::size_t WriteToString(const char* data, std::size_t size, std::size_t count, std::string* target);
// libcurl's read callback: the next bytes of the body.
std::size_t ReadFromBody(char* destination, std::size_t size, std::size_t count, HttpRequestData* body);

// True for "localhost", 127.0.0.0/8 and ::1: the only hosts plain HTTP may carry credentials to.
bool IsLoopbackHost(const std::string& host);

} // namespace DataSync
