/*
 * Performs one HTTP request through a libcurl easy handle. The setters only store what they are
 * given; Perform turns it into headers, body and options, runs the transfer and returns the status
 * with the body that stayed in memory. During the transfer libcurl calls back: ReadUpload feeds a
 * PUT, WriteBody routes the reply through the Transfer record, and AddStoreCertificates extends
 * the TLS context. The setters must therefore be called before Perform, and its failures leave as
 * a VeltaraException while the owners of handle, headers and files release them.
 */
#include "platform/zyndoc/ServerRequest.h"

#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/TCertificate.h"
#include "platform/zyncore/TSettings.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndoc/UrlHost.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <vector>

namespace {

// The trusted certificate stores: settings group 23, "CAStores", a ";"-separated list.
constexpr int kCertificateStoresGroup = 23;
constexpr const char16_t* kCertificateStoresName = u"CAStores";
constexpr const char16_t* kDefaultCertificateStores = u"My;Root;CA";
constexpr long kConnectTimeoutSeconds = 60;
// A transfer that moves less than a byte a second for this long is given up.
constexpr long kStallSeconds = 300;

// call_once makes a second thread wait until the global set-up is complete, so no easy handle is
// created halfway through it.
void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// Adds the stores' certificates to the connection's trust store; libcurl's own trust stays.
CURLcode AddStoreCertificates(CURL*, void* sslContext, void*) {
    auto* context = static_cast<SSL_CTX*>(sslContext);
    X509_STORE* store = context ? SSL_CTX_get_cert_store(context) : nullptr;
    // Without a store there is nothing to add to. CURLE_OK lets the handshake go on with libcurl's
    // own trust; an error code would abort the transfer.
    if (!store)
        return CURLE_OK;
    const TString stores =
        TSettings::GetStringValue(kCertificateStoresGroup, kCertificateStoresName, kDefaultCertificateStores);
    for (const TString& name : SplitString(stores, u";")) {
        // An empty piece, as in "My;;CA", names no store.
        if (name.isEmpty())
            continue;
        std::vector<TCertificate> certificates;
        TCertificate::TryLoadCertificates(name, certificates);
        // The OpenSSL store takes its own reference to a certificate it accepts, so the vector may
        // go at the end of the round.
        for (const TCertificate& certificate : certificates)
            if (X509* x509 = certificate.AsX509())
                X509_STORE_add_cert(store, x509);
    }
    return CURLE_OK;
}

// What WriteBody needs to place a reply. The pointers are borrowed: Perform owns their targets and
// keeps them alive until the transfer ends.
struct Transfer {
    CURL* handle = nullptr;
    std::string* memory = nullptr;
    std::FILE* file = nullptr;
    bool fileFailed = false;
};

// Runs for each chunk of the body. The status is asked for here because it is unknown when the
// request is set up: with a download file, a 200 goes to the file, while the error text of a 404
// goes to memory and reaches the caller in Response::body.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
    const std::size_t n = size * count;
    long status = 0;
    curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
    if (transfer->file && status >= 200 && status < 300) {
        // Returning fewer bytes than were handed over makes libcurl stop the transfer with a write
        // error.
        if (std::fwrite(data, 1, n, transfer->file) != n) {
            transfer->fileFailed = true;
            return 0;
        }
        return n;
    }
    transfer->memory->append(data, n);
    return n;
}

// A short count is fine; zero tells libcurl that the data has ended.
std::size_t ReadUpload(char* destination, std::size_t size, std::size_t count, void* file) {
    return std::fread(destination, 1, size * count, static_cast<std::FILE*>(file));
}

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file)
            std::fclose(file);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct CurlCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Turns a refused option into an exception, so no transfer starts with, say, its scheme limit
// missing. The option text is wording for the message, not libcurl's name.
void Check(CURLcode code, const char* option) {
    if (code != CURLE_OK)
        throw VeltaraException(TString::fromUtf8(std::string("The server request could not set ") + option +
                                                 ": " + curl_easy_strerror(code)));
}

} // namespace

ServerRequest::ServerRequest(std::string method, std::string url)
    : m_method(std::move(method)), m_url(std::move(url)) {}

ServerRequest::~ServerRequest() {
    // The token is a secret of the session.
    std::fill(m_authorization.begin(), m_authorization.end(), '\0');
}

// Keeps the complete header line, which Perform adds as it stands. If this is not called, the line
// is empty and no Authorization header is sent.
void ServerRequest::SetBearerToken(const std::string& token) {
    m_authorization = "Authorization: Bearer " + token;
}

// Only a POST sends this body; without the call a POST goes out with a body of length 0.
void ServerRequest::SetJsonBody(std::string body) {
    m_body = std::move(body);
    m_hasBody = true;
}

void ServerRequest::SetUploadFile(const TPath& path) {
    m_uploadFile = path;
}

void ServerRequest::SetDownloadFile(const TPath& path) {
    m_downloadFile = path;
}

// For example, "a b/c" becomes "a%20b%2fc": the slash is encoded too, so the text stays one
// segment.
std::string ServerRequest::EncodeSegment(const TString& segment) {
    const std::string bytes = segment.toStdString();
    // Dots are unreserved, so the loop below would pass ".." unchanged, to be read as a step to
    // the parent path. A name such as "v1.2" is not caught here and keeps its dot.
    if (!bytes.empty() && bytes.find_first_not_of('.') == std::string::npos) {
        std::string escaped;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            escaped += "%2e";
        return escaped;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string encoded;
    // The unsigned type matters: a negative char is not valid for isalnum and would give a
    // negative index into kHex. Byte 0xc3 splits into 12 and 3, giving "%c3".
    for (unsigned char c : bytes) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

// Changes no member, so a second call sends the same request again with a new handle and newly
// opened files.
ServerRequest::Response ServerRequest::Perform() {
    EnsureCurlInitialised();
    const std::unique_ptr<CURL, CurlCleanup> handle(curl_easy_init());
    if (!handle)
        throw VeltaraException(u"The server request could not be started: libcurl gave no handle.");
    CURL* curl = handle.get();

    std::unique_ptr<curl_slist, ListCleanup> headers;
    // curl_slist_append returns the head of the list, which is the old head unless the list was
    // empty. The owner must let go before the reset, or it would free the list it is about to
    // hold. When the append fails, the old list is still owned and is freed.
    const auto addHeader = [&headers](const std::string& line) {
        curl_slist* list = curl_slist_append(headers.get(), line.c_str());
        if (!list)
            throw VeltaraException(u"The server request could not add a header.");
        headers.release();
        headers.reset(list);
    };
    addHeader("Accept: application/json");
    if (!m_authorization.empty())
        addHeader(m_authorization);

    Response response;
    Transfer transfer;
    transfer.handle = curl;
    transfer.memory = &response.body;
    FileHandle download;
    if (!m_downloadFile.IsEmpty()) {
        // The file is truncated before anything is sent, so a refused connection or a 404 leaves
        // it empty. Its existence does not show that the request succeeded.
        download.reset(std::fopen(m_downloadFile.GetStdPath().c_str(), "wb"));
        if (!download)
            throw VeltaraException(u"The server's reply cannot be written to " + m_downloadFile.ToString());
        transfer.file = download.get();
    }
    // Declared outside the PUT branch because libcurl reads from the stream until
    // curl_easy_perform returns.
    FileHandle upload;

    Check(curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str()), "the URL");
    if (m_method == "POST") {
        addHeader("Content-Type: application/json");
        Check(curl_easy_setopt(curl, CURLOPT_POST, 1L), "POST");
        // libcurl keeps this pointer and does not copy the text, so m_body must stay unchanged
        // during the transfer. The explicit size below replaces a search for the terminating zero.
        Check(curl_easy_setopt(curl, CURLOPT_POSTFIELDS, m_body.c_str()), "the body");
        Check(curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size())),
              "the body size");
    } else if (m_method == "PUT") {
        addHeader("Content-Type: application/vnd.sqlite3");
        // No "Expect: 100-continue": the server answers after the whole file anyway.
        addHeader("Expect:");
        upload.reset(std::fopen(m_uploadFile.GetStdPath().c_str(), "rb"));
        if (!upload)
            throw VeltaraException(u"The file to send cannot be read: " + m_uploadFile.ToString());
        // The error_code form does not throw a filesystem exception, so this failure also reaches
        // the caller as a VeltaraException.
        std::error_code error;
        const auto size = std::filesystem::file_size(m_uploadFile.GetStdPath(), error);
        if (error)
            throw VeltaraException(u"The file to send cannot be read: " + m_uploadFile.ToString());
        Check(curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L), "PUT");
        Check(curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadUpload), "the reader");
        Check(curl_easy_setopt(curl, CURLOPT_READDATA, upload.get()), "the reader");
        Check(curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size)), "the size");
    } else {
        // Any method other than POST and PUT is sent as GET.
        Check(curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L), "GET");
    }
    // Set after the branches have added their headers. libcurl does not copy the list, so it has
    // to outlive the transfer.
    Check(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get()), "the headers");

    // The token travels with every request: plain HTTP only to this machine, never a redirect from
    // HTTPS to HTTP. Without a proxy setting libcurl takes the environment's proxy.
    const UrlParts parts = ParseUrlParts(m_url);
    // HTTP to localhost allows "http,https". HTTP to another host leaves only "https", so libcurl
    // refuses the URL before connecting; an unreadable URL has empty parts and also gets "https".
    const bool plainLoopback = parts.scheme == "http" && IsLoopbackHost(parts.host);
    const char* schemes = plainLoopback ? "http,https" : "https";
    Check(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, schemes), "the schemes");
    Check(curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, schemes), "the redirect schemes");
    Check(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L), "redirects");
    Check(curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L), "redirects");
    // Stops libcurl from collapsing dot segments, so the path arrives as the caller encoded it.
    Check(curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L), "the path");
    // The peer check covers the certificate chain, the host check the name in the certificate.
    // Neither replaces the other.
    Check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L), "verification");
    Check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L), "verification");
    // With this flag a chain has to end in a root certificate; an intermediate one in the store
    // does not complete it.
    Check(curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NO_PARTIALCHAIN)), "TLS");
    if (parts.scheme == "https")
        Check(curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &AddStoreCertificates), "the stores");

    const AppConfig& config = AppConfig::GetInstance();
    std::string proxyUser = config.GetProxyUsername().toStdString();
    std::string proxyPassword = config.GetProxyPassword().toStdString();
    if (!proxyUser.empty()) {
        Check(curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.c_str()), "the proxy user");
        Check(curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword.c_str()), "the proxy password");
    }

    Check(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds), "the time-out");
    // There is no limit on the total time, so a large file may take as long as it needs while
    // bytes keep moving.
    Check(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L), "the time-out");
    Check(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds), "the time-out");
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    Check(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L), "signals");
    Check(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody), "the writer");
    Check(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer), "the writer");
    std::array<char, CURL_ERROR_SIZE + 1> errorText{};
    Check(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText.data()), "the error buffer");

    const CURLcode result = curl_easy_perform(curl);
    // Done before the result is looked at, so that neither throw below skips it.
    std::fill(proxyPassword.begin(), proxyPassword.end(), '\0');
    // Tested before the result, because a failed file write also ends the transfer with an error,
    // whose text would not name the file.
    if (transfer.fileFailed)
        throw VeltaraException(u"The server's reply cannot be written to " + m_downloadFile.ToString());
    if (result != CURLE_OK) {
        const std::string text = errorText[0] ? errorText.data() : curl_easy_strerror(result);
        throw VeltaraException(TString::fromUtf8("The request to the server failed: " + text));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    // fwrite may only have filled the stream's buffer, so a full disk can first show here.
    // FileCloser ignores the result of fclose.
    if (download && std::fflush(download.get()) != 0)
        throw VeltaraException(u"The server's reply cannot be written to " + m_downloadFile.ToString());
    return response;
}
