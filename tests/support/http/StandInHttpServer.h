#pragma once
// Test stand-in of the hosted service: HTTP or HTTPS on 127.0.0.1 (port chosen by the system) with
// scripted replies per route, matched on the raw request path. Every request is recorded as sent:
// method, raw target, headers in their order, body (chunked bodies decoded). Anything unscripted
// answers 501. Services (the remote-agent API, later the server API) install their routes on it.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace standin {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;
    std::string target; // path and query exactly as sent
    std::string path;   // the raw path, before "?"
    std::string query;  // the raw query, after "?"
    HeaderList headers; // in the order sent
    std::string body;
    bool tls = false;

    // The first header of that name (any letter case); empty when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
    std::vector<std::string> HeaderNames() const;
    // The raw segments of the path ("/a/b%2fc" gives "a", "b%2fc").
    std::vector<std::string> PathSegments() const;
};

struct ScriptedResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    HeaderList headers;
    std::chrono::milliseconds delay{0};

    static ScriptedResponse Json(int status, std::string body);
    static ScriptedResponse Text(int status, std::string body);
    static ScriptedResponse Redirect(int status, std::string location);
    // The service's error object {"error": {"errorId", "message", "stack"}}.
    static ScriptedResponse ServiceError(int status, const std::string& errorId, const std::string& message,
                                         const std::string& stack = "stack trace");
};

// A route's captures: pattern segments "{name}" against raw segments (undecoded).
struct RouteMatch {
    std::vector<std::pair<std::string, std::string>> captures;
    std::string Capture(const std::string& name) const;
};

using RouteHandler = std::function<ScriptedResponse(const RecordedRequest&, const RouteMatch&)>;

struct TlsIdentity {
    std::string certificateChainFile; // PEM: the server certificate, then any chain it sends
    std::string privateKeyFile;
};

class StandInHttpServer {
public:
    // Plain HTTP.
    StandInHttpServer();
    // HTTPS with this identity.
    explicit StandInHttpServer(const TlsIdentity& identity);
    ~StandInHttpServer();
    StandInHttpServer(const StandInHttpServer&) = delete;
    StandInHttpServer& operator=(const StandInHttpServer&) = delete;

    int Port() const;
    bool IsTls() const;
    // "http://127.0.0.1:<port>" or "https://...".
    std::string BaseUrl() const;

    // Pattern: a raw path whose segments are literal or "{name}" (one whole raw segment, "%2f" included);
    // "*" as last segment matches any rest. A later route for the same method and pattern replaces the
    // earlier one; among different patterns the latest added is tried first.
    void Route(const std::string& method, const std::string& pattern, RouteHandler handler);
    void Script(const std::string& method, const std::string& pattern, ScriptedResponse response);
    // Each request of the route takes the next response; the last one repeats.
    void ScriptSequence(const std::string& method, const std::string& pattern,
                        std::vector<ScriptedResponse> responses);

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;
    void ClearRequests();
    // Connections that ended in the TLS handshake (the client refused the certificate, or spoke plain HTTP).
    int FailedHandshakes() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

// Reserves nothing: a loopback port that was free a moment ago (for "connection refused" and daemons).
int FindUnusedLoopbackPort();
// True when something accepts connections on the loopback port.
bool LoopbackPortAccepts(int port);

} // namespace standin
