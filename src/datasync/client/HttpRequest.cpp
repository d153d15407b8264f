/*
 * Wraps one libcurl easy handle for one HTTP request. The constructor takes everything from the
 * builder and sets the options, Perform runs the transfer and returns status, headers and body,
 * and the header methods then search the stored reply. libcurl keeps plain pointers to the header
 * list, the body, the error buffer and the two response strings, so these are members and the
 * object must stay in place until the transfer ends. A refused option raises an exception, while a
 * failed transfer is a return code.
 */
#include "datasync/client/HttpRequest.h"

#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/CurlList.h"
#include "datasync/client/HttpHeaders.h"
#include "datasync/client/HttpRequestBuilder.h"
#include "datasync/client/HttpRequestData.h"
#include "datasync/client/ProxyServer.h"
#include "datasync/client/SecureTString.h"
#include "datasync/client/TrustedCertificates.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/zyndoc/UrlHost.h"

#include <cctype>
#include <ctime>
#include <curl/curl.h>
#include <sstream>
#include <vector>

namespace DataSync {

namespace {

// There is one wrapper per kind of argument because curl_easy_setopt is variadic and converts
// nothing: a long option must get a long, an offset option a curl_off_t. Each kind has its own
// message number. libcurl copies the strings passed here, but not what goes through
// SetPointerOption.
void SetStringOption(CURL* handle, CURLoption option, const char* value) {
    if (curl_easy_setopt(handle, option, value) != CURLE_OK)
        throw DataSyncExceptionFactory::Instance().CreateException(0, 99);
}

void SetLongOption(CURL* handle, CURLoption option, long value) {
    if (curl_easy_setopt(handle, option, value) != CURLE_OK)
        throw DataSyncExceptionFactory::Instance().CreateException(0, 97);
}

template <typename T> void SetPointerOption(CURL* handle, CURLoption option, T value) {
    if (curl_easy_setopt(handle, option, value) != CURLE_OK)
        throw DataSyncExceptionFactory::Instance().CreateException(0, 98);
}

void SetOffsetOption(CURL* handle, CURLoption option, curl_off_t value) {
    if (curl_easy_setopt(handle, option, value) != CURLE_OK)
        throw DataSyncExceptionFactory::Instance().CreateException(0, 100);
}

// Called by libcurl while it sets up TLS; a result other than CURLE_OK makes the transfer fail.
CURLcode CertificateCallback(CURL* handle, void* sslContext, void* userData) {
    return static_cast<CURLcode>(AddTrustedCertificates(handle, sslContext, userData));
}

// This and CurlRead cast the untyped pointer back to the type SetOptions registered, so callback
// and registration must change together.
std::size_t CurlWrite(char* data, std::size_t size, std::size_t count, void* target) {
    return WriteToString(data, size, count, static_cast<std::string*>(target));
}

std::size_t CurlRead(char* destination, std::size_t size, std::size_t count, void* body) {
    return ReadFromBody(destination, size, count, static_cast<HttpRequestData*>(body));
}

} // namespace

bool IsLoopbackHost(const std::string& host) {
    // The leading :: selects the global function; without it this one would call itself endlessly.
    return ::IsLoopbackHost(host);
}

std::size_t WriteToString(const char* data, std::size_t size, std::size_t count, std::string* target) {
    // Accepting fewer bytes than offered makes libcurl abort the transfer with a write error.
    if (!target)
        return 0;
    const std::size_t n = size * count;
    if (n > 0)
        target->append(data, n);
    return n;
}

std::size_t ReadFromBody(char* destination, std::size_t size, std::size_t count, HttpRequestData* body) {
    // 0 tells libcurl that the upload has ended.
    if (!body)
        return 0;
    return body->Read(destination, size * count);
}

HttpRequest::HttpRequest(const HttpRequestBuilder& builder)
    : requestId(builder.GetRequestId()), url(builder.GetUrl().toStdString()) {
    // Without a proxy these members stay empty, which SetOptions takes as a direct connection.
    if (const auto& proxy = builder.GetProxyServer()) {
        proxyHost = proxy->GetServerName().toStdString();
        proxyPort = proxy->GetServerPort();
        proxyProtocol = proxy->GetProtocol();
        proxyUserName = proxy->GetUserName().toStdString();
        proxyPassword = proxy->GetUserPassword().toStdString();
    }
    easyHandle = curl_easy_init();
    if (!easyHandle) {
        // The destructor does not run when a constructor throws, so the password copy is wiped by
        // hand here. The catch below does the same and also releases the handle.
        ZeroBuffer(proxyPassword.data(), proxyPassword.size());
        throw DataSyncExceptionFactory::Instance().CreateException(0, 76);
    }
    // Must precede SetOptions, which tests the body and gives libcurl pointers to it.
    body = builder.GetBody();
    try {
        if (const ClientLoginInformation* login = builder.GetLoginInformation()) {
            SetOptions(builder.GetMethod(), *login, builder.GetConnectionTimeout(),
                       builder.GetRequestTimeout(), builder.GetMaxRedirects());
        } else {
            // Without a login the request still gets an Authorization header, built from the empty
            // credentials.
            const auto empty = MakeEmptyClientLoginInformation();
            SetOptions(builder.GetMethod(), *empty, builder.GetConnectionTimeout(),
                       builder.GetRequestTimeout(), builder.GetMaxRedirects());
        }
    } catch (...) {
        curl_easy_cleanup(easyHandle);
        easyHandle = nullptr;
        ZeroBuffer(proxyPassword.data(), proxyPassword.size());
        throw;
    }
}

HttpRequest::~HttpRequest() {
    // The handle goes first, while the members it points to still exist.
    if (easyHandle)
        curl_easy_cleanup(easyHandle);
    ZeroBuffer(proxyPassword.data(), proxyPassword.size());
}

void HttpRequest::SetOptions(HttpMethod method, const ClientLoginInformation& loginInformation,
                             std::int64_t connectionTimeout, std::int64_t requestTimeout,
                             std::int32_t maxRedirects) {
    {
        // The inner block ends the map's life early, which wipes the credentials in it. The list
        // made from it has to stay, as libcurl reads it during the transfer.
        HttpHeaders headers;
        headers.SetRequestId(requestId);
        headers.SetRequestDate(std::time(nullptr));
        headers.SetContentType(ContentType::Json);
        headers.SetAuthorization(loginInformation);
        headerList = MakeCurlHeaderList(headers);
    }
    SetPointerOption(easyHandle, CURLOPT_HTTPHEADER, headerList->Get());
    SetStringOption(easyHandle, CURLOPT_URL, url.c_str());

    const bool hasBody = body && body->Size() > 0;
    switch (method) {
    case HttpMethod::POST:
        if (hasBody) {
            SetLongOption(easyHandle, CURLOPT_POST, 1L);
            // libcurl does not copy this data, so the body must stay unchanged until the transfer
            // ends. The explicit size below keeps libcurl from measuring it with strlen, which
            // would stop at a zero byte.
            SetPointerOption(easyHandle, CURLOPT_POSTFIELDS, static_cast<const void*>(body->Data()));
            SetOffsetOption(easyHandle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->Size()));
        }
        break;
    case HttpMethod::PUT:
        if (hasBody) {
            // An upload of unknown size: libcurl sends it chunked, after "Expect: 100-continue". No
            // POSTFIELDS options here: setting them, even to null, turns the request into a POST.
            SetLongOption(easyHandle, CURLOPT_UPLOAD, 1L);
            SetPointerOption(easyHandle, CURLOPT_READFUNCTION, &CurlRead);
            SetPointerOption(easyHandle, CURLOPT_READDATA, body.get());
        }
        break;
    case HttpMethod::GET:
        SetLongOption(easyHandle, CURLOPT_HTTPGET, 1L);
        break;
    case HttpMethod::DELETE:
        // libcurl has no separate option for DELETE, so the method word is replaced; no body is
        // attached.
        SetStringOption(easyHandle, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }

    if (!proxyHost.empty()) {
        SetStringOption(easyHandle, CURLOPT_PROXY, proxyHost.c_str());
        SetLongOption(easyHandle, CURLOPT_PROXYPORT, static_cast<long>(proxyPort));
        // Any protocol other than SOCKS5 is treated as an HTTP proxy.
        SetLongOption(easyHandle, CURLOPT_PROXYTYPE,
                      proxyProtocol == ProxyServer::kProtocolSocks5 ? static_cast<long>(CURLPROXY_SOCKS5)
                                                                    : static_cast<long>(CURLPROXY_HTTP));
        // Allows both methods; libcurl picks one according to what the proxy offers.
        SetLongOption(easyHandle, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_NTLM));
        SetStringOption(easyHandle, CURLOPT_PROXYUSERNAME, proxyUserName.c_str());
        SetStringOption(easyHandle, CURLOPT_PROXYPASSWORD, proxyPassword.c_str());
        // The proxy chosen here is used for every host: no_proxy was already applied when it was chosen.
        SetStringOption(easyHandle, CURLOPT_NOPROXY, "");
    } else {
        // No proxy means none: libcurl must not pick one up from the environment on its own.
        SetStringOption(easyHandle, CURLOPT_PROXY, "");
    }

    // Every request carries the credentials: plain HTTP only to this machine, and never a redirect
    // from HTTPS to HTTP.
    const UrlParts parts = ParseUrlParts(url);
    const bool plainLoopback = parts.scheme == "http" && IsLoopbackHost(parts.host);
    // For plain HTTP to another host the list holds https alone, so libcurl refuses the request
    // before it connects.
    SetStringOption(easyHandle, CURLOPT_PROTOCOLS_STR, plainLoopback ? "http,https" : "https");

    if (url.compare(0, 5, "https") == 0) {
        SetPointerOption(easyHandle, CURLOPT_SSL_CTX_FUNCTION, &CertificateCallback);
        SetLongOption(easyHandle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_DEFAULT));
    }
    // Peer verification checks the certificate chain; the value 2 below also requires the
    // certificate to match the host name.
    SetLongOption(easyHandle, CURLOPT_SSL_VERIFYPEER, 1L);
    SetLongOption(easyHandle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Only self-signed roots anchor trust; a personal or intermediate certificate from the stores only
    // helps to build the chain.
    SetLongOption(easyHandle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NO_PARTIALCHAIN));

    // Microseconds become whole seconds and the fraction is dropped: 2,500,000 gives 2.
    SetLongOption(easyHandle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectionTimeout / 1'000'000));
    SetLongOption(easyHandle, CURLOPT_TIMEOUT, static_cast<long>(requestTimeout / 1'000'000));

    SetLongOption(easyHandle, CURLOPT_FOLLOWLOCATION, 1L);
    SetLongOption(easyHandle, CURLOPT_MAXREDIRS, static_cast<long>(maxRedirects));
    // Redirects have a protocol list of their own, and libcurl's default would let an HTTPS
    // request be led to HTTP.
    SetStringOption(easyHandle, CURLOPT_REDIR_PROTOCOLS_STR, plainLoopback ? "http,https" : "https");
    // Keeps a POST a POST after 301, 302 and 303, where libcurl would otherwise continue with a
    // GET and lose the body.
    SetLongOption(easyHandle, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    // The URL builder encodes dot segments; libcurl must not fold "%2e%2e" or "/../" on its own.
    SetLongOption(easyHandle, CURLOPT_PATH_AS_IS, 1L);
    // Time-outs without signals: requests run on worker threads too.
    SetLongOption(easyHandle, CURLOPT_NOSIGNAL, 1L);

    SetPointerOption(easyHandle, CURLOPT_WRITEFUNCTION, &CurlWrite);
    // No header function is set, so libcurl sends header lines through the same write function,
    // with this string as the target.
    SetPointerOption(easyHandle, CURLOPT_HEADERDATA, &responseHeaderText);
    SetPointerOption(easyHandle, CURLOPT_WRITEDATA, &responseBodyText);
}

int HttpRequest::Perform(TString& errorText, int& statusCode, TString& headerText, TString& bodyText) {
    // The write callback appends, so text left from an earlier run would mix with the new reply.
    responseHeaderText.clear();
    responseBodyText.clear();
    errorBuffer.fill('\0');
    SetPointerOption(easyHandle, CURLOPT_ERRORBUFFER, errorBuffer.data());

    const CURLcode result = curl_easy_perform(easyHandle);
    // On failure only errorText is filled in; the other three arguments keep the caller's values.
    if (result != CURLE_OK) {
        errorBuffer.back() = '\0';
        errorText = TString::fromStdString(std::string(errorBuffer.data()));
        return static_cast<int>(result);
    }
    // libcurl writes a long through this pointer, so an int would not be large enough everywhere.
    long code = 0;
    if (curl_easy_getinfo(easyHandle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK)
        throw DataSyncExceptionFactory::Instance().CreateException(0, 93);
    statusCode = static_cast<int>(code);
    headerText = TString::fromStdString(responseHeaderText);
    bodyText = TString::fromStdString(responseBodyText);
    return 0;
}

TString HttpRequest::GetResponseHeader(const TString& name) const {
    TString result;
    const TString wanted = name.toUpper();
    const TString text = TString::fromStdString(responseHeaderText);
    int start = 0;
    while (start < text.GetLength()) {
        // A last line without a newline ends at the text's length; start then moves past it and
        // the loop stops.
        int end = text.Find(u'\n', start);
        if (end < 0)
            end = text.GetLength();
        const TString line = text.mid(start, end - start);
        start = end + 1;

        std::vector<TString> tokens;
        TString token;
        // Splits at colons and spaces and drops empty tokens. Content-Length: 12 gives the name
        // and 12, with the carriage return still attached to the 12.
        for (char16_t c : line.str()) {
            if (c == u':' || c == u' ') {
                if (!token.isEmpty())
                    tokens.push_back(token);
                token = TString();
            } else {
                token += c;
            }
        }
        if (!token.isEmpty())
            tokens.push_back(token);
        // Exactly two tokens are needed, so a value with a space or colon inside is not matched.
        // The search continues after a match: when redirects were followed, the text holds the
        // headers of each response in turn, and the last match wins.
        if (tokens.size() == 2 && tokens[0].toUpper() == wanted)
            result = tokens[1];
    }
    return result;
}

TString HttpRequest::GetResponseId() const {
    TString id = GetResponseHeader(kResponseIdHeader);
    // Header lines are cut at the newline alone, so the value still ends in the carriage return.
    // An absent header gives an empty text, which the first test lets through unchanged.
    while (!id.isEmpty() && (id.str().back() == u'\r' || id.str().back() == u'\n'))
        id.str().pop_back();
    return id;
}

} // namespace DataSync
