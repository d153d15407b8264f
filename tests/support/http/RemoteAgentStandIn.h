#pragma once
// The service's remote-agent REST API on a stand-in server, under /remoteagentservice/api/1.0: list
// sites, register and unregister a client, download and delete its data sources, receive error
// reports. Keeps which clients are registered; segments are compared raw (a URI may hold "%2f").

#include "support/http/StandInHttpServer.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace standin {

class RemoteAgentStandIn {
public:
    static constexpr const char* kApiPath = "/remoteagentservice/api/1.0";
    static constexpr const char* kAgentNotFound = "RemoteAgentServiceErrors.AGENT_NOT_FOUND";
    static constexpr const char* kAgentNameConflict = "RemoteAgentServiceErrors.AGENT_NAME_CONFLICT";
    static constexpr const char* kUnauthorized = "RemoteAgentServiceErrors.UNAUTHORIZED";

    // Installs the six routes; tests may script any of them again on the server to override it.
    explicit RemoteAgentStandIn(StandInHttpServer& server);

    // From now on, requests need Basic authorisation with these credentials (else 401).
    void RequireCredentials(const std::string& user, const std::string& password);
    // The reply body of the site list (default {"sites": []}).
    void SetSitesJson(const std::string& json);
    // The reply body of a client's data sources (default {"datasources": []}); raw client segment.
    void SetDataSourcesJson(const std::string& client, const std::string& json);
    void RegisterClient(const std::string& site, const std::string& client);
    bool IsRegistered(const std::string& site, const std::string& client) const;
    // Raw data-source segments deleted so far, and the bodies of error reports, in order.
    std::vector<std::string> DeletedDataSources() const;
    std::vector<std::string> ErrorReports() const;

    // The API path followed by the raw segments.
    static std::string Path(const std::vector<std::string>& segments);

private:
    // Checks the credentials and, where the route needs one, the registered agent, then replies under the
    // lock.
    RouteHandler Guarded(bool needsRegisteredAgent, RouteHandler reply);

    mutable std::mutex m_mutex;
    std::string m_expectedAuthorization;
    std::string m_sitesJson = "{\"sites\": []}";
    std::map<std::string, std::string> m_dataSources;
    std::set<std::string> m_registered;
    std::vector<std::string> m_deleted;
    std::vector<std::string> m_errorReports;
};

} // namespace standin
