/*
 * Runs a scriptable HTTP or HTTPS server on loopback that records requests as they were sent. A
 * front listener gives each connection a relay thread, which ends TLS if configured, keeps a copy
 * of the raw bytes and forwards them to an httplib server on a second port. That server calls one
 * common handler, which finds the raw copy through the relay's port number, records the request
 * and runs the newest matching route. Routes, requests and connections are shared between these
 * threads under one state mutex. Shutdown sets a flag that the loops poll, then joins the threads
 * from the front to the back.
 */
#include "support/http/StandInHttpServer.h"

#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <httplib.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace standin {

namespace {

// Upper bound on one wait in the accept and relay loops, and so on how long they take to notice a
// stop while idle.
constexpr int kPollMilliseconds = 100;

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, which a signed char can hold.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Splits without decoding, so "%2f" stays inside its segment. One leading slash is skipped: "/a/b"
// gives "a" and "b", "/a/" gives "a" and an empty segment, and both "/" and an empty path give a
// single empty segment. Patterns and request paths both go through here, which keeps their segment
// counts comparable.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    // The comparison includes equality so that a trailing slash still yields its empty last
    // segment.
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        segments.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return segments;
}

std::string JsonEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Returns a listening socket that the caller must close and stores its port in the argument.
// Throws on failure, after closing a socket that could not be bound.
int OpenLoopbackListener(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("stand-in: socket failed");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        throw std::runtime_error("stand-in: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Returns a connected socket owned by the caller, or -1 with nothing left open.
int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The port of this end of the connection, which is what the peer sees as its remote port.
int LocalPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return instead of a SIGPIPE.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// SSL_write takes no flag against SIGPIPE, so this depends on the signal being ignored, which the
// Impl constructor arranges.
bool SslWriteAll(SSL* ssl, const char* data, std::size_t size) {
    while (size > 0) {
        const int n = SSL_write(ssl, data, static_cast<int>(size));
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The raw bytes a client sent over one connection, as the relay saw them.
struct Connection {
    // Guards raw and consumed: the relay thread appends while a backend thread searches.
    std::mutex mutex;
    std::string raw;
    // Offset just past the last header block taken, so the next request on a kept-alive connection
    // is searched from there.
    std::size_t consumed = 0;
    // Set before the connection is published in the map and not changed afterwards, so it is read
    // without the mutex.
    bool tls = false;
};

// Keeps the pattern text to recognise a route that is scripted again, and its split form for
// matching.
struct RouteEntry {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    RouteHandler handler;
};

bool MatchRoute(const RouteEntry& route, const std::vector<std::string>& path, RouteMatch& match) {
    const auto& pattern = route.segments;
    const bool rest = !pattern.empty() && pattern.back() == "*";
    const std::size_t fixed = rest ? pattern.size() - 1 : pattern.size();
    if (rest ? path.size() < fixed : path.size() != fixed)
        return false;
    RouteMatch result;
    for (std::size_t i = 0; i < fixed; ++i) {
        const std::string& p = pattern[i];
        if (p.size() >= 2 && p.front() == '{' && p.back() == '}')
            result.captures.emplace_back(p.substr(1, p.size() - 2), path[i]);
        else if (p != path[i])
            return false;
    }
    match = std::move(result);
    return true;
}

// The request's header block in the connection's raw bytes: its request line and headers in order.
bool TakeRawHeaders(Connection& connection, const std::string& method, const std::string& target,
                    RecordedRequest& record) {
    std::lock_guard lock(connection.mutex);
    const std::string start = method + " " + target + " HTTP/";
    // Starting at consumed skips earlier header blocks, so two identical requests on one
    // connection each get their own headers. The search also passes over an earlier request's body
    // lying between them.
    std::size_t position = connection.raw.find(start, connection.consumed);
    if (position == std::string::npos)
        return false;
    const std::size_t end = connection.raw.find("\r\n\r\n", position);
    if (end == std::string::npos)
        return false;
    const std::string block = connection.raw.substr(position, end - position);
    // Moves past the four bytes of the blank line that ends the headers.
    connection.consumed = end + 4;
    // Points at the end of the request line. With no headers the block holds no line break, and
    // the loop below does not run.
    std::size_t lineStart = block.find("\r\n");
    record.target = target;
    while (lineStart != std::string::npos) {
        lineStart += 2;
        const std::size_t lineEnd = block.find("\r\n", lineStart);
        const std::string line =
            block.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::size_t valueStart = colon + 1;
            // Strips blanks before the value only; the name keeps its case and trailing blanks
            // stay, so tests see what was sent.
            while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
                ++valueStart;
            record.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
        }
        lineStart = lineEnd;
    }
    return true;
}

} // namespace

// Ignores case in the name and returns the first match if a header is repeated. A missing header
// and an empty one both give an empty string; HasHeader tells them apart.
std::string RecordedRequest::Header(const std::string& name) const {
    const std::string wanted = Lower(name);
    for (const auto& [key, value] : headers)
        if (Lower(key) == wanted)
            return value;
    return {};
}

bool RecordedRequest::HasHeader(const std::string& name) const {
    const std::string wanted = Lower(name);
    for (const auto& entry : headers)
        if (Lower(entry.first) == wanted)
            return true;
    return false;
}

// Keeps the sent case, the order and duplicates of the recorded list, so tests can compare them
// exactly.
std::vector<std::string> RecordedRequest::HeaderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : headers)
        names.push_back(entry.first);
    return names;
}

// Uses the same split as the routes, so the segments line up with those a pattern was matched
// against.
std::vector<std::string> RecordedRequest::PathSegments() const {
    return SplitPath(path);
}

ScriptedResponse ScriptedResponse::Json(int status, std::string body) {
    ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

ScriptedResponse ScriptedResponse::Text(int status, std::string body) {
    ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = "text/plain";
    return response;
}

ScriptedResponse ScriptedResponse::Redirect(int status, std::string location) {
    ScriptedResponse response;
    response.status = status;
    response.contentType = "text/plain";
    response.headers.emplace_back("Location", std::move(location));
    return response;
}

// The three texts are escaped before they are put between quotes, so a quote or backslash in a
// message cannot end the JSON string early.
ScriptedResponse ScriptedResponse::ServiceError(int status, const std::string& errorId,
                                                const std::string& message, const std::string& stack) {
    return Json(status, "{\"error\": {\"errorId\": \"" + JsonEscape(errorId) + "\", \"message\": \"" +
                            JsonEscape(message) + "\", \"stack\": \"" + JsonEscape(stack) + "\"}}");
}

// Returns the raw segment of the first capture with this name, or an empty string if the pattern
// has none.
std::string RouteMatch::Capture(const std::string& name) const {
    for (const auto& [key, value] : captures)
        if (key == name)
            return value;
    return {};
}

// Holds the sockets, threads and recorded state. One thread accepts, one per connection relays,
// and httplib's own threads run Handle, so fields used by several of them need the mutex unless
// they are fixed before the threads start or atomic.
class StandInHttpServer::Impl {
public:
    explicit Impl(const TlsIdentity* identity) {
        // Applies to the whole process. Without it, a client that closes early could end the test
        // program during an SSL_write.
        std::signal(SIGPIPE, SIG_IGN);
        // Done before the threads start, so a bad identity throws with none running, and relays
        // can read the context pointer without a lock.
        if (identity)
            SetUpTls(*identity);
        const httplib::Server::Handler handle = [this](const httplib::Request& q, httplib::Response& r) {
            Handle(q, r);
        };
        m_backend.Get(kAnyPath, handle);
        m_backend.Post(kAnyPath, handle);
        m_backend.Put(kAnyPath, handle);
        m_backend.Patch(kAnyPath, handle);
        m_backend.Delete(kAnyPath, handle);
        m_backend.Options(kAnyPath, handle);
        // Binding apart from listening makes the port known before the accept thread can start a
        // relay that connects to it.
        m_backendPort = m_backend.bind_to_any_port("127.0.0.1");
        if (m_backendPort <= 0)
            throw std::runtime_error("stand-in: cannot bind the backend");
        m_backendThread = std::thread([this] { m_backend.listen_after_bind(); });
        m_listener = OpenLoopbackListener(m_port);
        m_acceptThread = std::thread([this] { AcceptLoop(); });
    }

    // The order matters: the accept thread is joined first so that no further relay can be added,
    // then the relays, then the backend they talk to. The TLS context is freed last, when no relay
    // uses it.
    ~Impl() {
        {
            std::lock_guard lock(m_stateMutex);
            // Set under the mutex so that a handler about to wait for its delay cannot miss the
            // notification.
            m_stopping = true;
        }
        m_stopCondition.notify_all();
        if (m_acceptThread.joinable())
            m_acceptThread.join();
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(m_stateMutex);
            // The threads are moved out and joined without the lock, because a relay needs the
            // mutex to read the stop flag and to remove its connection.
            threads.swap(m_connectionThreads);
        }
        for (std::thread& thread : threads)
            thread.join();
        m_backend.stop();
        if (m_backendThread.joinable())
            m_backendThread.join();
        ::close(m_listener);
        if (m_sslContext)
            SSL_CTX_free(m_sslContext);
    }

    int Port() const { return m_port; }
    bool IsTls() const { return m_sslContext != nullptr; }

    void AddRoute(const std::string& method, const std::string& pattern, RouteHandler handler) {
        std::lock_guard lock(m_stateMutex);
        for (auto it = m_routes.begin(); it != m_routes.end(); ++it)
            if (it->method == method && it->pattern == pattern) {
                // A route with the same method and pattern is replaced. The new one goes to the
                // end, where Handle looks first, so scripting a route again also puts it ahead of
                // other patterns that overlap with it.
                m_routes.erase(it);
                break;
            }
        m_routes.push_back({method, pattern, SplitPath(pattern), std::move(handler)});
    }

    // Returns a copy taken under the lock, so the caller can walk it while further requests
    // arrive.
    std::vector<RecordedRequest> Requests() const {
        std::lock_guard lock(m_stateMutex);
        return m_requests;
    }

    void ClearRequests() {
        std::lock_guard lock(m_stateMutex);
        m_requests.clear();
    }

    int FailedHandshakes() const { return m_failedHandshakes; }

private:
    // Matches line breaks too, which "." would not, so a path that decodes to one still reaches
    // Handle. The real routing happens there, on the undecoded target.
    static constexpr const char* kAnyPath = "[\\s\\S]*";

    // Expects PEM files with the server's certificate first in the chain. The last check makes
    // sure that the key belongs to that certificate, so a mismatch fails here and not in a later
    // handshake.
    void SetUpTls(const TlsIdentity& identity) {
        m_sslContext = SSL_CTX_new(TLS_server_method());
        if (!m_sslContext ||
            SSL_CTX_use_certificate_chain_file(m_sslContext, identity.certificateChainFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(m_sslContext, identity.privateKeyFile.c_str(), SSL_FILETYPE_PEM) !=
                1 ||
            SSL_CTX_check_private_key(m_sslContext) != 1)
            throw std::runtime_error("stand-in: cannot load the TLS identity " +
                                     identity.certificateChainFile);
    }

    bool Stopping() {
        std::lock_guard lock(m_stateMutex);
        return m_stopping;
    }

    void AcceptLoop() {
        while (!Stopping()) {
            pollfd descriptor{m_listener, POLLIN, 0};
            // The timeout brings the loop back to the stop flag even if nobody connects.
            if (::poll(&descriptor, 1, kPollMilliseconds) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::lock_guard lock(m_stateMutex);
            // Relay takes over the client socket and closes it on its way out. Ended threads stay
            // in the list until the destructor joins them.
            m_connectionThreads.emplace_back([this, client] { Relay(client); });
        }
    }

    // Terminates TLS when configured, records what the client sends and passes it on to the backend.
    void Relay(int client) {
        SSL* ssl = nullptr;
        if (m_sslContext) {
            // Limits each receive during the handshake to five seconds. Otherwise a client that
            // connects and stays silent would block this thread, and with it the join in the
            // destructor.
            timeval handshakeLimit{5, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &handshakeLimit, sizeof(handshakeLimit));
            ssl = SSL_new(m_sslContext);
            SSL_set_fd(ssl, client);
            if (SSL_accept(ssl) != 1) {
                ++m_failedHandshakes;
                // OpenSSL keeps errors in a queue per thread; leftovers could confuse later calls.
                ERR_clear_error();
                SSL_free(ssl);
                ::close(client);
                return;
            }
            // A zero timeout means no limit, so a kept-alive connection may stay idle after the
            // handshake.
            timeval none{0, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof(none));
        }
        const int backend = ConnectLoopback(m_backendPort);
        if (backend < 0) {
            if (ssl)
                SSL_free(ssl);
            ::close(client);
            return;
        }
        // The backend reports this number as the request's remote port. If this socket uses port
        // 41000, Handle sees remote_port 41000 and finds the connection under that key.
        const int key = LocalPort(backend);
        auto connection = std::make_shared<Connection>();
        connection->tls = ssl != nullptr;
        {
            std::lock_guard lock(m_stateMutex);
            // Published before the first byte is forwarded, so the entry exists by the time Handle
            // looks for it.
            m_connections[key] = connection;
        }

        bool clientOpen = true;
        char buffer[16384];
        while (!Stopping()) {
            // poll ignores an entry whose descriptor is -1. Without this, a closed client would be
            // reported as ready on each turn and the loop would spin.
            pollfd descriptors[2] = {
                {clientOpen ? client : -1, POLLIN, 0},
                {backend,                  POLLIN, 0}
            };
            // Bytes already decrypted inside OpenSSL are invisible to poll, which sees only the
            // socket. When there are some, poll is skipped; revents then stays 0 and the backend
            // waits for the next turn.
            const bool pending = ssl && clientOpen && SSL_pending(ssl) > 0;
            if (!pending && ::poll(descriptors, 2, kPollMilliseconds) <= 0)
                continue;
            if (clientOpen && (pending || (descriptors[0].revents & (POLLIN | POLLHUP | POLLERR)))) {
                const int n = ssl ? SSL_read(ssl, buffer, sizeof(buffer))
                                  : static_cast<int>(::recv(client, buffer, sizeof(buffer), 0));
                if (n <= 0) {
                    // The client has finished or failed. Closing just the sending side tells the
                    // backend that no more request bytes come, while the loop goes on reading
                    // until the backend closes.
                    clientOpen = false;
                    ::shutdown(backend, SHUT_WR);
                } else {
                    {
                        // The copy is stored before the bytes are sent on. The other way round,
                        // Handle could run before the headers it searches for are in the buffer.
                        std::lock_guard lock(connection->mutex);
                        connection->raw.append(buffer, static_cast<std::size_t>(n));
                    }
                    if (!SendAll(backend, buffer, static_cast<std::size_t>(n)))
                        break;
                }
            }
            if (descriptors[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(backend, buffer, sizeof(buffer), 0);
                if (n <= 0)
                    break;
                // Once the client is gone, replies are still read but dropped.
                if (clientOpen) {
                    const bool written = ssl ? SslWriteAll(ssl, buffer, static_cast<std::size_t>(n))
                                             : SendAll(client, buffer, static_cast<std::size_t>(n));
                    if (!written)
                        clientOpen = false;
                }
            }
        }
        if (ssl) {
            // A single call sends the close notice without waiting for the client's own.
            SSL_shutdown(ssl);
            SSL_free(ssl);
            ERR_clear_error();
        }
        ::close(client);
        ::close(backend);
        std::lock_guard lock(m_stateMutex);
        // A Handle call still in progress keeps its own shared pointer, so erasing the entry does
        // not free the connection under it.
        m_connections.erase(key);
    }

    // Turns a parsed httplib request into a recorded one, picks the route and sends its reply.
    // Runs on an httplib thread, possibly for several requests at once.
    void Handle(const httplib::Request& request, httplib::Response& response) {
        RecordedRequest record;
        record.method = request.method;
        record.target = request.target;
        std::shared_ptr<Connection> connection;
        {
            std::lock_guard lock(m_stateMutex);
            const auto found = m_connections.find(request.remote_port);
            if (found != m_connections.end())
                connection = found->second;
        }
        // The raw headers keep the order and case on the wire. If they cannot be found, the parsed
        // headers stand in, in the library's order.
        if (!connection || !TakeRawHeaders(*connection, request.method, request.target, record)) {
            for (const auto& [name, value] : request.headers)
                record.headers.emplace_back(name, value);
        }
        record.tls = connection && connection->tls;
        // Split at the first question mark: "/a?x=1?" gives the path "/a" and the query "x=1?".
        // Without one, substr takes the whole target as the path and the query stays empty.
        const std::size_t question = record.target.find('?');
        record.path = record.target.substr(0, question);
        if (question != std::string::npos)
            record.query = record.target.substr(question + 1);
        record.body = request.body;

        RouteHandler handler;
        RouteMatch match;
        {
            std::lock_guard lock(m_stateMutex);
            // Recorded before the handler runs, so a handler that asks for the requests finds its
            // own, and unscripted requests are listed too.
            m_requests.push_back(record);
            const std::vector<std::string> segments = SplitPath(record.path);
            // Searched from the newest to the oldest, so a later script overrides an earlier one
            // that also matches.
            for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it)
                if (it->method == record.method && MatchRoute(*it, segments, match)) {
                    // Copied so that it can run after the lock is released. It may then add routes
                    // or read requests without deadlock, and replacing the route meanwhile does
                    // not destroy it.
                    handler = it->handler;
                    break;
                }
        }
        ScriptedResponse reply =
            handler ? handler(record, match)
                    : ScriptedResponse::Text(501, "Not scripted: " + record.method + " " + record.target);
        if (reply.delay.count() > 0) {
            std::unique_lock lock(m_stateMutex);
            // Waits for the delay without holding the mutex, and ends early when the server stops,
            // so a long delay does not hold up the destructor.
            m_stopCondition.wait_for(lock, reply.delay, [this] { return m_stopping; });
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
        response.set_content(reply.body, reply.contentType);
    }

    // Null means plain HTTP; IsTls and Relay decide by this.
    SSL_CTX* m_sslContext = nullptr;
    httplib::Server m_backend;
    int m_backendPort = 0;
    std::thread m_backendThread;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptThread;

    // Guards the stop flag, the thread list, the connections, the routes and the requests.
    mutable std::mutex m_stateMutex;
    std::condition_variable m_stopCondition;
    bool m_stopping = false;
    std::vector<std::thread> m_connectionThreads;
    // Keyed by the local port of the relay's socket to the backend.
    std::map<int, std::shared_ptr<Connection>> m_connections;
    std::vector<RouteEntry> m_routes;
    std::vector<RecordedRequest> m_requests;
    // Atomic because relay threads count while the test reads it without the mutex.
    std::atomic<int> m_failedHandshakes{0};
};

StandInHttpServer::StandInHttpServer() : m_impl(std::make_unique<Impl>(nullptr)) {}

StandInHttpServer::StandInHttpServer(const TlsIdentity& identity)
    : m_impl(std::make_unique<Impl>(&identity)) {}

// Defined here because unique_ptr needs the complete Impl type to delete it.
StandInHttpServer::~StandInHttpServer() = default;

int StandInHttpServer::Port() const {
    return m_impl->Port();
}

bool StandInHttpServer::IsTls() const {
    return m_impl->IsTls();
}

std::string StandInHttpServer::BaseUrl() const {
    return std::string(IsTls() ? "https" : "http") + "://127.0.0.1:" + std::to_string(Port());
}

void StandInHttpServer::Route(const std::string& method, const std::string& pattern, RouteHandler handler) {
    m_impl->AddRoute(method, pattern, std::move(handler));
}

void StandInHttpServer::Script(const std::string& method, const std::string& pattern,
                               ScriptedResponse response) {
    // The reply is copied into the handler, so each matching request gets the same one.
    Route(method, pattern, [response](const RecordedRequest&, const RouteMatch&) { return response; });
}

void StandInHttpServer::ScriptSequence(const std::string& method, const std::string& pattern,
                                       std::vector<ScriptedResponse> responses) {
    // An empty list would make size() - 1 below wrap around to a huge index.
    if (responses.empty())
        throw std::invalid_argument("stand-in: a sequence needs at least one response");
    // std::function needs a copyable callable, and a mutex is not copyable. Sharing the state also
    // lets the copies that Handle makes advance one common counter, which starts at 0.
    auto state = std::make_shared<std::pair<std::mutex, std::size_t>>();
    auto list = std::make_shared<std::vector<ScriptedResponse>>(std::move(responses));
    Route(method, pattern, [state, list](const RecordedRequest&, const RouteMatch&) {
        std::lock_guard lock(state->first);
        // The last response repeats once the list is used up: three responses are served as index
        // 0, 1, 2, 2 and so on.
        const std::size_t index = std::min(state->second, list->size() - 1);
        ++state->second;
        return (*list)[index];
    });
}

std::vector<RecordedRequest> StandInHttpServer::Requests() const {
    return m_impl->Requests();
}

std::size_t StandInHttpServer::RequestCount() const {
    return m_impl->Requests().size();
}

// Clears the record only; routes and the position within a sequence stay as they are.
void StandInHttpServer::ClearRequests() {
    m_impl->ClearRequests();
}

int StandInHttpServer::FailedHandshakes() const {
    return m_impl->FailedHandshakes();
}

bool LoopbackPortAccepts(int port) {
    const int fd = ConnectLoopback(port);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The port is released again before returning, so it is merely likely to be free. Callers should
// be ready to retry with another, as ProxyDaemon::Start does.
int FindUnusedLoopbackPort() {
    int port = 0;
    const int fd = OpenLoopbackListener(port);
    ::close(fd);
    return port;
}

} // namespace standin
