/*
 * Answers a server's REST calls from in-memory maps and a folder of SQLite files. The constructor
 * registers a handler for each endpoint on the given HTTP server, wrapped by Guarded, which takes
 * the lock, plays a failure set by FailStep, checks the token where one is needed and then runs
 * the handler. A client signs in first and sends the token it gets with the later calls. Publish
 * stores or merges extracts, which the content and extract routes then hand out. The test's own
 * calls work on the same maps under the same mutex.
 */
#include "support/http/CrewbaseServerStandIn.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>
#include <zip.h>

namespace standin {

namespace {

using Json = nlohmann::json;

// Returns -1 for anything but a hex digit, which is how PercentDecode tells a real escape from a
// stray percent sign.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Turns %XX into one byte: "%2F" gives 2 * 16 + 15 = 47, a slash. An incomplete or malformed
// escape such as "%4" at the end or "%G1" is kept as it stands, and a plus sign is not turned into
// a space.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The decoded value of a query parameter; empty when absent.
std::string QueryValue(const std::string& query, const std::string& name) {
    std::size_t start = 0;
    // Start may equal the size, as after a trailing '&' or for an empty query; the last pair is
    // then empty and substr still accepts the position.
    while (start <= query.size()) {
        const std::size_t end = query.find('&', start);
        const std::string pair =
            query.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t eq = pair.find('=');
        // Splitting comes before decoding, so an encoded '&' or '=' stays part of its value. In
        // "name=a%26b&extract=false" the name is "a&b". The first matching pair wins, and a name
        // without '=' gives the same empty text as an absent one.
        if (PercentDecode(pair.substr(0, eq)) == name)
            return eq == std::string::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// The status is sent twice, as the HTTP status and as the code in the body: 404 gives
// {"error":{"code":404,"message":"..."}}.
ScriptedResponse Error(int status, const std::string& message) {
    return ScriptedResponse::Json(status,
                                  Json{
                                      {"error", {{"code", status}, {"message", message}}}
    }
                                      .dump());
}

// A file that cannot be opened gives an empty string, so callers that must tell the two apart
// check that it exists first.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("stand-in: cannot write " + path.string());
}

// Makes an SQL identifier by doubling inner quotes: a"b becomes "a""b". Table names come out of
// received files, so they cannot be put into a statement unquoted.
std::string QuoteName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// One SQLite connection, closed with the object.
class Sqlite {
public:
    explicit Sqlite(const std::filesystem::path& path) {
        // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database.
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            const std::string text = m_db ? sqlite3_errmsg(m_db) : "out of memory";
            // The destructor does not run when the constructor throws, and SQLite usually returns
            // a handle even for a failed open, so it is closed here. The message is copied before
            // that because it belongs to the handle.
            sqlite3_close(m_db);
            throw std::runtime_error("stand-in: cannot open " + path.string() + ": " + text);
        }
    }
    ~Sqlite() { sqlite3_close(m_db); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    void Execute(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string text = error ? error : "unknown error";
            // The message is allocated by SQLite and has to be freed here, after the copy for the
            // exception is made.
            sqlite3_free(error);
            throw std::runtime_error("stand-in: " + text + " in " + sql);
        }
    }

    // The first column of every row.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("stand-in: ") + sqlite3_errmsg(m_db));
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement and is valid only until the next step, so it is
            // copied at once. NULL becomes an empty string.
            const auto* text = sqlite3_column_text(statement, 0);
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        // sqlite3_close refuses to close a connection that still has open statements, so the
        // statement must end before the object does.
        sqlite3_finalize(statement);
        return values;
    }

    // The data tables of a schema: every table but _extract.
    std::vector<std::string> DataTables(const std::string& schema) {
        // Each attached database has its own sqlite_master; the schema name picks "main" or the
        // attached "inc".
        return Column("SELECT name FROM " + QuoteName(schema) +
                      ".sqlite_master WHERE type = 'table' AND name <> '_extract' ORDER BY name");
    }

private:
    sqlite3* m_db = nullptr;
};

// Adds up the rows of the data tables, so two tables of 2 and 3 rows give 5; the row in _extract
// is not counted. Publish also relies on the exceptions raised here to refuse a file that SQLite
// cannot read.
std::int64_t CountRows(const std::filesystem::path& path) {
    Sqlite db(path);
    std::int64_t rows = 0;
    for (const std::string& table : db.DataTables("main"))
        rows += std::stoll(db.Column("SELECT COUNT(*) FROM main." + QuoteName(table)).at(0));
    return rows;
}

// Appends the rows of every table of the received file to the stored one and takes its _extract row.
void MergeInto(const std::filesystem::path& stored, const std::filesystem::path& received) {
    Sqlite db(stored);
    std::string attach = "ATTACH DATABASE '";
    // The path goes into a string literal, where a single quote is written twice.
    for (char c : received.string())
        attach += c == '\'' ? std::string("''") : std::string(1, c);
    db.Execute(attach + "' AS inc");
    // One transaction covers all tables and the _extract row, so a failure at a later table does
    // not leave the earlier ones merged.
    db.Execute("BEGIN");
    try {
        const std::vector<std::string> existing = db.DataTables("main");
        for (const std::string& table : db.DataTables("inc")) {
            // A table known to both files gets the new rows appended by column position, so the
            // column counts must agree. A table found only in the received file is created from
            // its rows, without its indexes and constraints.
            const bool known = std::find(existing.begin(), existing.end(), table) != existing.end();
            db.Execute(known
                           ? "INSERT INTO main." + QuoteName(table) + " SELECT * FROM inc." + QuoteName(table)
                           : "CREATE TABLE main." + QuoteName(table) + " AS SELECT * FROM inc." +
                                 QuoteName(table));
        }
        db.Execute("DELETE FROM main._extract");
        // A received file without an _extract table fails here, and the whole merge is rolled
        // back.
        db.Execute("INSERT INTO main._extract SELECT * FROM inc._extract");
        db.Execute("COMMIT");
    } catch (...) {
        db.Execute("ROLLBACK");
        throw;
    }
}

} // namespace

// Joins the segments without encoding them: {"auth", "signin"} gives "/serverapi/1.0/auth/signin".
// Placeholders such as "{id}" therefore pass through for the routes, while a caller building a
// real path must encode special characters first.
std::string CrewbaseServerStandIn::Path(const std::vector<std::string>& segments) {
    std::string path = kApiPath;
    for (const std::string& segment : segments)
        path += "/" + segment;
    return path;
}

std::string
CrewbaseServerStandIn::MakeArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    // A writable array is needed because mkstemp replaces the X characters with the name it chose.
    char name[] = "/tmp/zyn-standin-archive-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        throw std::runtime_error("stand-in: mkstemp failed");
    ::close(fd);
    int error = 0;
    zip_t* archive = zip_open(name, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        std::remove(name);
        throw std::runtime_error("stand-in: zip_open failed");
    }
    for (const auto& [entry, bytes] : entries) {
        // The last argument 0 means libzip neither copies nor frees the bytes. They are read only
        // in zip_close, so the entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over the source only when the add succeeds; after a failure it is
            // still ours to free.
            zip_source_free(source);
            zip_discard(archive);
            std::remove(name);
            throw std::runtime_error("stand-in: cannot add " + entry);
        }
    }
    // The archive is actually written here. If that fails the handle stays open, so it has to be
    // discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        std::remove(name);
        throw std::runtime_error("stand-in: zip_close failed");
    }
    std::string bytes = ReadFile(name);
    std::remove(name);
    return bytes;
}

// The handlers capture this, so the object must stay alive for as long as the server can call its
// routes.
CrewbaseServerStandIn::CrewbaseServerStandIn(StandInHttpServer& server, std::filesystem::path storeFolder)
    : m_store(std::move(storeFolder)) {
    std::filesystem::create_directories(m_store);
    m_projects[kDefaultProjectId] = "default";

    server.Route("GET", Path({"auth"}),
                 Guarded(Step::AuthInfo, false, [this](const RecordedRequest& q, const RouteMatch&) {
                     const std::string site = QueryValue(q.query, "site");
                     // A site is known through AddSite, AddUser or the default entry "". A query
                     // without a site therefore asks for the default one.
                     if (!m_sites.count(site))
                         return Error(404, "The site " + site + " does not exist.");
                     return ScriptedResponse::Json(200,
                                                   Json{
                                                       {"methods", {"password"}},
                                                       {"site",    site        }
                     }
                                                       .dump());
                 }));
    server.Route("POST", Path({"auth", "signin"}),
                 Guarded(Step::SignIn, false, [this](const RecordedRequest& q, const RouteMatch&) {
                     // With exceptions turned off, bad JSON gives a discarded value, which is not
                     // an object and so ends in the 400 below. A field that is present but not a
                     // string makes get throw, which Guarded turns into a 500.
                     const Json body = Json::parse(q.body, nullptr, false);
                     if (!body.is_object() || !body.contains("user") || !body.contains("password") ||
                         !body.contains("site"))
                         return Error(400, "A sign-in needs user, password and site.");
                     const std::string site = body["site"].get<std::string>();
                     if (!m_sites.count(site))
                         return Error(404, "The site " + site + " does not exist.");
                     const std::string user = body["user"].get<std::string>();
                     const auto found = m_passwords.find(site + "/" + user);
                     // An unknown user and a wrong password get the same answer.
                     if (found == m_passwords.end() || found->second != body["password"].get<std::string>())
                         return Error(401, "The user name or password is not valid.");
                     // The counter only goes up, so a token that was signed out is not handed out
                     // again.
                     const std::string token = "token-" + std::to_string(m_nextToken++);
                     m_tokens.insert(token);
                     m_signIns.push_back(user);
                     return ScriptedResponse::Json(
                         200,
                         Json{
                             {"token",  token      },
                             {"userId", "u-" + user},
                             {"siteId", "s-" + site}
                     }
                             .dump());
                 }));
    server.Route("POST", Path({"auth", "signout"}),
                 Guarded(Step::SignOut, true, [this](const RecordedRequest& q, const RouteMatch&) {
                     // Guarded has already checked the prefix "Bearer ", whose 7 characters are
                     // cut off here.
                     m_tokens.erase(q.Header("Authorization").substr(7));
                     return ScriptedResponse::Json(200, "{}");
                 }));
    server.Route("GET", Path({"datasources", "by-uri", "{uri}"}),
                 Guarded(Step::DataSourceByUri, true, [this](const RecordedRequest&, const RouteMatch& m) {
                     // Captures are decoded before the lookup, so a URI holding a slash can be
                     // sent as %2F within one path segment.
                     const auto found = m_dataSources.find(PercentDecode(m.Capture("uri")));
                     if (found == m_dataSources.end())
                         return Error(404, "No data source has this URI.");
                     return ScriptedResponse::Json(200, DataSourceJson(found->second));
                 }));
    server.Route("GET", Path({"datasources", "{id}", "content"}),
                 Guarded(Step::Content, true, [this](const RecordedRequest& q, const RouteMatch& m) {
                     // The id of a data source is its URI, as DataSourceJson reports it, so the
                     // same map serves both kinds of lookup.
                     const auto found = m_dataSources.find(PercentDecode(m.Capture("id")));
                     if (found == m_dataSources.end())
                         return Error(404, "No data source has this identifier.");
                     ScriptedResponse reply;
                     reply.contentType = "application/zip";
                     // A raw archive wins over everything else: neither the extract parameter nor
                     // a stored extract changes what is sent.
                     if (found->second.rawArchive) {
                         reply.body = *found->second.rawArchive;
                         return reply;
                     }
                     std::vector<std::pair<std::string, std::string>> entries{
                         {"datasource.xml", found->second.definition}
                     };
                     const std::filesystem::path stored = StorePath(found->first);
                     // Only the exact value "false" leaves the extract out. With any other value,
                     // or none, it is added once something has been published.
                     if (QueryValue(q.query, "extract") != "false" && std::filesystem::exists(stored))
                         entries.emplace_back("Data/extract.sqlite", ReadFile(stored));
                     reply.body = MakeArchive(entries);
                     return reply;
                 }));
    server.Route("GET", Path({"datasources", "{id}", "extract"}),
                 Guarded(Step::ExtractDownload, true, [this](const RecordedRequest&, const RouteMatch& m) {
                     const std::string uri = PercentDecode(m.Capture("id"));
                     if (!m_dataSources.count(uri))
                         return Error(404, "No data source has this identifier.");
                     const std::filesystem::path stored = StorePath(uri);
                     // A known data source without an extract also gets a 404, told apart from an
                     // unknown one only by the message.
                     if (!std::filesystem::exists(stored))
                         return Error(404, "The data source has no extract yet.");
                     ScriptedResponse reply;
                     reply.contentType = "application/vnd.sqlite3";
                     reply.body = ReadFile(stored);
                     return reply;
                 }));
    server.Route("PUT", Path({"datasources", "{id}", "extract"}),
                 Guarded(Step::ExtractPublish, true, [this](const RecordedRequest& q, const RouteMatch& m) {
                     return Publish(q, PercentDecode(m.Capture("id")));
                 }));
    server.Route("GET", Path({"projects", "default"}),
                 Guarded(Step::DefaultProject, true, [this](const RecordedRequest&, const RouteMatch&) {
                     return ScriptedResponse::Json(
                         200,
                         Json{
                             {"id",   kDefaultProjectId            },
                             {"name", m_projects[kDefaultProjectId]}
                     }
                             .dump());
                 }));
    server.Route("GET", Path({"projects"}),
                 Guarded(Step::ProjectByName, true, [this](const RecordedRequest& q, const RouteMatch&) {
                     const std::string name = QueryValue(q.query, "name");
                     Json projects = Json::array();
                     // Names need not be unique, so every match is listed. No match gives an empty
                     // array with status 200, not a 404.
                     for (const auto& [id, projectName] : m_projects)
                         if (projectName == name)
                             projects.push_back(Json{
                                 {"id",   id         },
                                 {"name", projectName}
                             });
                     return ScriptedResponse::Json(200,
                                                   Json{
                                                       {"projects", projects}
                     }
                                                       .dump());
                 }));
    server.Route("GET", Path({"projects", "{project}", "datasources"}),
                 Guarded(Step::DataSourceByName, true, [this](const RecordedRequest& q, const RouteMatch& m) {
                     const std::string project = PercentDecode(m.Capture("project"));
                     const std::string name = QueryValue(q.query, "name");
                     Json list = Json::array();
                     for (const auto& entry : m_dataSources)
                         if (entry.second.projectId == project && entry.second.name == name)
                             list.push_back(Json::parse(DataSourceJson(entry.second)));
                     return ScriptedResponse::Json(200,
                                                   Json{
                                                       {"datasources", list}
                     }
                                                       .dump());
                 }));
    server.Route("POST", Path({"trusted-tickets"}),
                 Guarded(Step::TrustedTicket, true, [](const RecordedRequest& q, const RouteMatch&) {
                     const Json body = Json::parse(q.body, nullptr, false);
                     if (!body.is_object() || !body.contains("url") || !body["url"].is_string())
                         return Error(400, "A trusted ticket needs a url.");
                     // Every ticket is the same, so a test can compare the whole address:
                     // "/view/1" becomes "/view/1?ticket=T1".
                     return ScriptedResponse::Json(200,
                                                   Json{
                                                       {"url", body["url"].get<std::string>() + "?ticket=T1"}
                     }
                                                       .dump());
                 }));
}

// Wraps a handler with the checks the routes share. An empty step would mean the route cannot be
// made to fail.
RouteHandler CrewbaseServerStandIn::Guarded(std::optional<Step> step, bool needsToken, RouteHandler reply) {
    return [this, step, needsToken, reply](const RecordedRequest& request, const RouteMatch& match) {
        // The lock is held for the whole answer, file work included. The mutex is not recursive,
        // so a handler must not call public methods that lock, such as StoredExtract; it uses
        // StorePath and the maps directly.
        std::lock_guard lock(m_mutex);
        if (step) {
            // Checked before the token, so a scripted failure is answered even to a caller that is
            // not signed in, and the handler changes nothing.
            const auto failure = m_failures.find(*step);
            if (failure != m_failures.end())
                return Error(failure->second.first, failure->second.second);
        }
        if (needsToken) {
            const std::string authorization = request.Header("Authorization");
            // rfind with position 0 only tests whether the text starts with the prefix. An absent
            // token, a made-up one and a signed-out one all end in the same 401.
            if (authorization.rfind("Bearer ", 0) != 0 || !m_tokens.count(authorization.substr(7)))
                return Error(401, "Sign in first.");
        }
        try {
            return reply(request, match);
        } catch (const std::exception& e) {
            return Error(500, e.what());
        }
    };
}

// Keeps the upload under its own name, counts its rows, then replaces or extends the stored
// extract. It runs inside Guarded and so with the lock held. Only a publication that gets through
// all steps is recorded.
ScriptedResponse CrewbaseServerStandIn::Publish(const RecordedRequest& request, const std::string& uri) {
    if (!m_dataSources.count(uri))
        return Error(404, "No data source has this identifier.");
    const std::string type = QueryValue(request.query, "refreshType");
    if (type != "full" && type != "incremental")
        return Error(400, "refreshType must be full or incremental.");
    // Numbered from the recorded publications: after two successes the next file is
    // received-3.sqlite. A refused upload is not recorded, so its name is used again and the file
    // overwritten.
    const std::filesystem::path received =
        m_store / ("received-" + std::to_string(m_publications.size() + 1) + ".sqlite");
    WriteFile(received, request.body);
    std::int64_t rows = 0;
    try {
        rows = CountRows(received);
    } catch (const std::exception& e) {
        return Error(400, std::string("The extract cannot be read: ") + e.what());
    }
    const std::filesystem::path stored = StorePath(uri);
    // The first incremental publication has nothing to merge with and is copied like a full one.
    if (type == "incremental" && std::filesystem::exists(stored)) {
        try {
            MergeInto(stored, received);
        } catch (const std::exception& e) {
            return Error(400, std::string("The extract cannot be merged: ") + e.what());
        }
    } else {
        std::filesystem::copy_file(received, stored, std::filesystem::copy_options::overwrite_existing);
    }
    // The rows are those of the upload, not the total: 2 rows merged into a stored 5 are recorded
    // and answered as 2, while the stored file then holds 7.
    m_publications.push_back({uri, type, rows, received});
    return ScriptedResponse::Json(200,
                                  Json{
                                      {"rows", rows}
    }
                                      .dump());
}

std::string CrewbaseServerStandIn::DataSourceJson(const DataSource& dataSource) const {
    return Json{
        {"id",        dataSource.uri      },
        {"name",      dataSource.name     },
        {"uri",       dataSource.uri      },
        {"projectId", dataSource.projectId}
    }
        .dump();
}

// Letters and digits stay, and other bytes become their number between underscores: "a/b" gives
// "a_47_b.sqlite". An underscore is escaped too, as "_95_", so different URIs do not share a file.
std::filesystem::path CrewbaseServerStandIn::StorePath(const std::string& uri) const {
    std::string file;
    for (unsigned char c : uri)
        file += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : "_" + std::to_string(c) + "_";
    return m_store / (file + ".sqlite");
}

void CrewbaseServerStandIn::AddUser(const std::string& user, const std::string& password,
                                    const std::string& site) {
    std::lock_guard lock(m_mutex);
    m_sites.insert(site);
    // The key joins site and user, so ann on the default site is "/ann". Adding the same user
    // again replaces the password.
    m_passwords[site + "/" + user] = password;
}

void CrewbaseServerStandIn::AddSite(const std::string& site) {
    std::lock_guard lock(m_mutex);
    // A site without users answers the auth query, but each sign-in to it gets a 401.
    m_sites.insert(site);
}

void CrewbaseServerStandIn::AddProject(const std::string& id, const std::string& name) {
    std::lock_guard lock(m_mutex);
    // An id that exists is renamed, the default project included.
    m_projects[id] = name;
}

void CrewbaseServerStandIn::AddDataSource(const std::string& uri, const std::string& name,
                                          const std::string& definitionXml, const std::string& projectId) {
    std::lock_guard lock(m_mutex);
    // Adding a URI again replaces the entry and drops its raw archive. An extract already stored
    // for it stays, because the file depends only on the URI.
    m_dataSources[uri] = DataSource{uri, name, projectId, definitionXml, std::nullopt};
}

void CrewbaseServerStandIn::SetRawArchive(const std::string& uri, std::string archiveBytes) {
    std::lock_guard lock(m_mutex);
    // Throws std::out_of_range for an unknown URI, so AddDataSource has to come first.
    m_dataSources.at(uri).rawArchive = std::move(archiveBytes);
}

void CrewbaseServerStandIn::FailStep(Step step, int status, const std::string& message) {
    std::lock_guard lock(m_mutex);
    // A step holds one failure; a second call for the same step replaces the first.
    m_failures[step] = {status, message};
}

void CrewbaseServerStandIn::ClearFailures() {
    std::lock_guard lock(m_mutex);
    m_failures.clear();
}

std::optional<std::filesystem::path> CrewbaseServerStandIn::StoredExtract(const std::string& uri) const {
    std::lock_guard lock(m_mutex);
    // The result is the path of the live file, not a copy, so a later publication changes what the
    // caller reads there.
    const std::filesystem::path stored = StorePath(uri);
    if (!std::filesystem::exists(stored))
        return std::nullopt;
    return stored;
}

std::vector<CrewbaseServerStandIn::Publication> CrewbaseServerStandIn::Publications() const {
    std::lock_guard lock(m_mutex);
    // Returned by value, so the caller's list is not touched by requests that arrive after the
    // lock is released.
    return m_publications;
}

std::size_t CrewbaseServerStandIn::ActiveSessions() const {
    std::lock_guard lock(m_mutex);
    return m_tokens.size();
}

std::vector<std::string> CrewbaseServerStandIn::SignInUsers() const {
    std::lock_guard lock(m_mutex);
    // Successful sign-ins only, in order, with a user listed once for each time; signing out
    // removes nothing.
    return m_signIns;
}

} // namespace standin
