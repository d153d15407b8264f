#include "support/http/RemoteAgentStandIn.h"

#include <openssl/evp.h>

namespace standin {

namespace {

// EVP_EncodeBlock writes four characters per started group of three bytes plus a terminating NUL,
// hence the extra byte. Five input bytes give 4 * 2 + 1 = 9, and the resize to the returned 8
// drops the NUL.
std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Must build the same "site/client" form as RegisterClient and IsRegistered, or the lookups would
// miss each other.
std::string Key(const RouteMatch& match) {
    return match.Capture("site") + "/" + match.Capture("client");
}

} // namespace

std::string RemoteAgentStandIn::Path(const std::vector<std::string>& segments) {
    std::string path = kApiPath;
    for (const std::string& segment : segments)
        path += "/" + segment;
    return path;
}

RemoteAgentStandIn::RemoteAgentStandIn(StandInHttpServer& server) {
    const std::string agent = Path({"sites", "{site}", "remoteagents", "{client}"});
    // The empty last segment gives the path a trailing slash, which the route match requires:
    // "/sites/" matches and "/sites" does not.
    server.Route("GET", Path({"sites", ""}),
                 Guarded(false, [this](const RecordedRequest&, const RouteMatch&) {
                     return ScriptedResponse::Json(200, m_sitesJson);
                 }));
    server.Route("POST", agent, Guarded(false, [this](const RecordedRequest&, const RouteMatch& match) {
                     // insert reports false when the key is already there, so registering the same
                     // client twice gives 409 the second time.
                     if (!m_registered.insert(Key(match)).second)
                         return ScriptedResponse::ServiceError(409, kAgentNameConflict,
                                                               "The agent name is taken.");
                     return ScriptedResponse::Json(200, "{}");
                 }));
    // The guard runs first, so unregistering a client that is not registered gives 404.
    server.Route("DELETE", agent, Guarded(true, [this](const RecordedRequest&, const RouteMatch& match) {
                     m_registered.erase(Key(match));
                     return ScriptedResponse::Json(200, "{}");
                 }));
    server.Route("GET", agent + "/datasources",
                 Guarded(true, [this](const RecordedRequest&, const RouteMatch& match) {
                     // Looked up by client alone, so clients of the same name under two sites
                     // share one reply.
                     const auto found = m_dataSources.find(match.Capture("client"));
                     return ScriptedResponse::Json(200, found == m_dataSources.end() ? "{\"datasources\": []}"
                                                                                     : found->second);
                 }));
    server.Route("DELETE", agent + "/datasources/{uri}",
                 Guarded(true, [this](const RecordedRequest&, const RouteMatch& match) {
                     // Only records the segment; the scripted data source list stays as it is.
                     m_deleted.push_back(match.Capture("uri"));
                     return ScriptedResponse::Json(200, "{}");
                 }));
    server.Route("PUT", agent + "/error",
                 Guarded(true, [this](const RecordedRequest& request, const RouteMatch&) {
                     m_errorReports.push_back(request.body);
                     return ScriptedResponse::Json(200, "{}");
                 }));
}

RouteHandler RemoteAgentStandIn::Guarded(bool needsRegisteredAgent, RouteHandler reply) {
    return [this, needsRegisteredAgent, reply](const RecordedRequest& request, const RouteMatch& match) {
        // Held while the reply is built, so reply functions use the fields directly. Calling a
        // public method that locks from there would deadlock, as the mutex is not recursive.
        std::lock_guard lock(m_mutex);
        // An empty expectation turns the check off. A missing header reads as an empty string and
        // so fails once credentials are required.
        if (!m_expectedAuthorization.empty() && request.Header("Authorization") != m_expectedAuthorization)
            return ScriptedResponse::ServiceError(401, kUnauthorized, "The credentials are not valid.");
        if (needsRegisteredAgent && !m_registered.count(Key(match)))
            return ScriptedResponse::ServiceError(404, kAgentNotFound, "The agent does not exist.");
        return reply(request, match);
    };
}

void RemoteAgentStandIn::RequireCredentials(const std::string& user, const std::string& password) {
    std::lock_guard lock(m_mutex);
    // For user "a" and password "b" the encoded text is "a:b" and the expected header value is
    // "Basic YTpi".
    m_expectedAuthorization = "Basic " + Base64(user + ":" + password);
}

void RemoteAgentStandIn::SetSitesJson(const std::string& json) {
    std::lock_guard lock(m_mutex);
    m_sitesJson = json;
}

void RemoteAgentStandIn::SetDataSourcesJson(const std::string& client, const std::string& json) {
    std::lock_guard lock(m_mutex);
    m_dataSources[client] = json;
}

void RemoteAgentStandIn::RegisterClient(const std::string& site, const std::string& client) {
    std::lock_guard lock(m_mutex);
    m_registered.insert(site + "/" + client);
}

bool RemoteAgentStandIn::IsRegistered(const std::string& site, const std::string& client) const {
    std::lock_guard lock(m_mutex);
    return m_registered.count(site + "/" + client) > 0;
}

std::vector<std::string> RemoteAgentStandIn::DeletedDataSources() const {
    std::lock_guard lock(m_mutex);
    return m_deleted;
}

std::vector<std::string> RemoteAgentStandIn::ErrorReports() const {
    std::lock_guard lock(m_mutex);
    return m_errorReports;
}

} // namespace standin
