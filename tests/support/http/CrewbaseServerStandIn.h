#pragma once
// The Crewbase server's REST API on a stand-in server, under /serverapi/1.0 (docs/server-api.md):
// sign-in and sign-out with bearer tokens, projects, data sources by URI and by name, definition
// archives, extract download and publication (kept as SQLite files in a folder, incremental ones
// merged), trusted tickets. Any step can be made to fail on demand.

#include "support/http/StandInHttpServer.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace standin {

class CrewbaseServerStandIn {
public:
    static constexpr const char* kApiPath = "/serverapi/1.0";
    static constexpr const char* kDefaultProjectId = "p-default";
    static constexpr const char* kNotEnoughPermissions = "Not enough permissions";

    enum class Step {
        AuthInfo,
        SignIn,
        SignOut,
        DataSourceByUri,
        DefaultProject,
        ProjectByName,
        DataSourceByName,
        Content,
        ExtractDownload,
        ExtractPublish,
        TrustedTicket,
    };

    struct Publication {
        std::string uri;
        std::string refreshType; // "full" or "incremental", as the query said
        std::int64_t rows = 0;
        std::filesystem::path file; // a copy of the file as received
    };

    // Published extracts are kept below the folder (made when missing). The project "default"
    // (kDefaultProjectId) exists from the start.
    CrewbaseServerStandIn(StandInHttpServer& server, std::filesystem::path storeFolder);

    // Sign-in accepts these credentials for the site ("" is the default site, always known).
    void AddUser(const std::string& user, const std::string& password, const std::string& site = "");
    void AddSite(const std::string& site);
    void AddProject(const std::string& id, const std::string& name);
    // The definition is the text of datasource.xml in the archive the server hands out.
    void AddDataSource(const std::string& uri, const std::string& name, const std::string& definitionXml,
                       const std::string& projectId = kDefaultProjectId);
    // Serves this archive as it is instead of one made from the definition (for damaged archives).
    void SetRawArchive(const std::string& uri, std::string archiveBytes);

    // Until cleared, the step answers this status with the error object carrying the message.
    void FailStep(Step step, int status, const std::string& message);
    void ClearFailures();
    // Publication answers 403 "Not enough permissions".
    void DenyPublication() { FailStep(Step::ExtractPublish, 403, kNotEnoughPermissions); }

    // The extract the server holds now, if any.
    std::optional<std::filesystem::path> StoredExtract(const std::string& uri) const;
    std::vector<Publication> Publications() const;
    // Tokens handed out and not signed out.
    std::size_t ActiveSessions() const;
    std::vector<std::string> SignInUsers() const;

    // The API path followed by the segments.
    static std::string Path(const std::vector<std::string>& segments);
    // A zip archive holding the entries (name, bytes) in order.
    static std::string MakeArchive(const std::vector<std::pair<std::string, std::string>>& entries);

private:
    struct DataSource {
        std::string uri;
        std::string name;
        std::string projectId;
        std::string definition;
        std::optional<std::string> rawArchive;
    };

    RouteHandler Guarded(std::optional<Step> step, bool needsToken, RouteHandler reply);
    ScriptedResponse Publish(const RecordedRequest& request, const std::string& uri);
    std::string DataSourceJson(const DataSource& dataSource) const;
    std::filesystem::path StorePath(const std::string& uri) const;

    std::filesystem::path m_store;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_passwords; // "site/user" -> password
    std::set<std::string> m_sites{""};
    std::map<std::string, std::string> m_projects; // id -> name
    std::map<std::string, DataSource> m_dataSources;
    std::map<Step, std::pair<int, std::string>> m_failures;
    std::set<std::string> m_tokens;
    std::vector<std::string> m_signIns;
    std::vector<Publication> m_publications;
    int m_nextToken = 1;
};

} // namespace standin
