#pragma once
// One request of the server connection over libcurl, performed on the caller's thread: HTTPS only
// (plain HTTP to this machine alone), peer and host always verified with the trusted certificate
// stores added, no redirect to HTTP, the path sent as built. Bodies go to and from memory or a file.

#include "platform/zyncore/TPath.h"
#include "platform/zyncore/TString.h"

#include <string>

class ServerRequest {
public:
    struct Response {
        int status = 0;
        // Empty when the body went to a file.
        std::string body;
    };

    // method: "GET", "POST", "PUT". The URL must already be encoded.
    ServerRequest(std::string method, std::string url);
    ServerRequest(const ServerRequest&) = delete;
    ServerRequest& operator=(const ServerRequest&) = delete;
    ~ServerRequest();

    void SetBearerToken(const std::string& token);
    void SetJsonBody(std::string body);
    // The body is the file, sent with its length.
    void SetUploadFile(const TPath& path);
    // A 2xx body is written to the file (created or truncated); any other body is kept in memory.
    void SetDownloadFile(const TPath& path);

    // A transport failure (refused, time-out, TLS, a refused scheme) raises VeltaraException with
    // libcurl's text; any HTTP status is a result.
    Response Perform();

    // Percent-encoding of one path segment or query value: UTF-8 bytes as "%xx" (lower-case hex)
    // except unreserved characters; a segment of dots only has each dot as "%2e".
    static std::string EncodeSegment(const TString& segment);

private:
    std::string m_method;
    std::string m_url;
    std::string m_authorization;
    std::string m_body;
    bool m_hasBody = false;
    TPath m_uploadFile;
    TPath m_downloadFile;
};
