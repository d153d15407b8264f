// "refreshDataSource" end to end: the real program against the HTTPS stand-in of the service (both its
// APIs) and a real PostgreSQL server, in a private HOME/XDG tree. What is published, what is reported
// when a refresh fails, and that no temporary file stays behind.

#include "ProgramEnvironment.h"
#include "ProgramProcess.h"
#include "support/ScopedEnv.h"
#include "support/SqliteColumn.h"
#include "support/TempDir.h"
#include "support/http/ChildProcess.h"
#include "support/http/CrewbaseServerStandIn.h"
#include "support/http/RemoteAgentStandIn.h"
#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"
#include "support/servers/ServerInfo.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>

namespace DataSyncTests {
namespace {

namespace fs = std::filesystem;
using standin::CrewbaseServerStandIn;
using standin::RemoteAgentStandIn;

const std::string kProduct = "Veltara Online sync client";
// Built from kProduct, so it has to stay below it: the constants of one file are initialised in
// the order of their definitions.
const std::string kExecutionFailed =
    "The " + kProduct + " command failed to execute command due to the following error: ";
const std::string kPassword = "Pa55-w0rd-Unique";
constexpr int kExitFailed = 255;
const std::string kClientPath = "/remoteagentservice/api/1.0/sites/marketing/remoteagents/agent1";

// The process id keeps parallel test processes on the shared server apart, and the counter keeps
// the calls within one process apart, as in orders_4711_0.
std::string Unique(const std::string& base) {
    static std::atomic<int> counter{0};
    return base + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

// Runs SQL on the server through psql as the server's own user.
void Psql(const ServerInfo& server, const std::string& sql, const fs::path& scratch) {
    // psql has no option that takes a password, so it goes through the environment. -X ignores a
    // personal psqlrc, which could change how the statements run.
    ScopedEnv password("PGPASSWORD", server.password);
    standin::RunProgram({"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", server.host, "-p", server.port,
                         "-U", server.user, "-d", server.database, "-c", sql},
                        (scratch / "psql.out").string());
}

// The table attribute names the public schema, so the table or view must be created there. The
// incremental key id is what a refresh without --full uses to pick out new rows.
std::string Definition(const ServerInfo& server, const std::string& table) {
    return "<?xml version='1.0' encoding='utf-8'?>\n<datasource name='Orders' version='8.3'>\n"
           "  <connection class='postgres' server='" +
           server.host + "' port='" + server.port + "' dbname='" + server.database + "' username='" +
           server.user + "'>\n    <relation name='orders' type='table' table='[public].[" + table +
           "]'/>\n  </connection>\n  <column name='id' datatype='integer'/>\n"
           "  <column name='item' datatype='string'/>\n  <column name='amount' datatype='real'/>\n"
           "  <extract enabled='true' incremental-key='id'/>\n</datasource>\n";
}

// Both ends are included: 1 to 2500 makes 2500 rows, and row 7 is 'item 7' with the amount 10.5.
// The amount grows with the id, so the last row has the largest one.
std::string InsertRows(const std::string& table, int first, int last) {
    return "INSERT INTO " + table + " SELECT i, 'item ' || i, i * 1.5 FROM generate_series(" +
           std::to_string(first) + ", " + std::to_string(last) + ") i";
}

// Gives each test its own table, HTTP server and directory tree. When a test body starts, the
// program has its service address, a login and working database credentials, and the data source
// Orders has never been refreshed.
class RefreshCommand : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<ServerInfo> server = ServerInfo::FromEnvironment("ZYN_TEST_PG_ENV");
        ASSERT_TRUE(server) << "the pg fixture did not run";
        m_pg = *server;
        // Must exist before the first Run, because Environment names it as TMPDIR. It is kept
        // apart from the root, where files such as psql.out would spoil the check for an empty
        // folder.
        fs::create_directories(m_tmp);
        TrustTestAuthority(m_root.Path());
        m_service.RequireCredentials("alice", kPassword);
        m_service.SetSitesJson(R"({"sites": [{"uri": "marketing", "name": "Marketing"}]})");
        m_service.SetDataSourcesJson("agent1", R"({"datasources": [{"datasourceName": "Orders",
            "datasourceUri": "ds_orders", "unifiedDatasourceId": 42}]})");
        m_api.AddUser("alice", kPassword, "marketing");

        m_table = Unique("orders");
        Psql(m_pg,
             "CREATE TABLE " + m_table + " (id INTEGER PRIMARY KEY, item TEXT, amount NUMERIC(12,2)); " +
                 InsertRows(m_table, 1, 2500),
             m_root.Path());
        // The definition carries the generated table name, so this has to follow the assignment of
        // m_table.
        m_api.AddDataSource("ds_orders", "Orders", Definition(m_pg, m_table));

        // Each command is a process of its own, so what one leaves for the next has to outlast it;
        // Environment gives all of them the same private tree.
        ASSERT_EQ(Run({"setServiceConnection", "--service=" + m_server.BaseUrl()}).exitCode, 0);
        const ProgramResult login =
            Run({"login", "--client=agent1", "--site=marketing", "--user=alice", "--password=" + kPassword});
        ASSERT_EQ(login.exitCode, 0) << login.output;
        SetDatabasePassword(m_pg.password);
    }

    void TearDown() override {
        // googletest calls TearDown even after SetUp stopped at an ASSERT. m_table may then be
        // empty and the statement invalid, so an exception here is dropped and the first failure
        // stays the one that is reported.
        try {
            Psql(m_pg, "DROP TABLE IF EXISTS " + m_table, m_root.Path());
        } catch (const std::exception&) {
        }
    }

    // ProgramEnvironment points TMPDIR at the root, so it is replaced here. The ODBC variables
    // make the driver manager read the test's configuration instead of the system's; ODBCINSTINI
    // is a file name within the ODBCSYSINI folder.
    std::map<std::string, std::string> Environment() const {
        std::map<std::string, std::string> environment = ProgramEnvironment(m_root.Path());
        environment["TMPDIR"] = m_tmp.string();
        environment["ODBCSYSINI"] = ZYN_ODBC_TEST_DIR;
        environment["ODBCINSTINI"] = "odbcinst.ini";
        environment["ODBCINI"] = std::string(ZYN_ODBC_TEST_DIR) + "/odbc.ini";
        return environment;
    }

    ProgramResult Run(const std::vector<std::string>& arguments) const {
        return RunProgram(ZYN_PROGRAM_PATH, arguments, Environment());
    }

    void SetDatabasePassword(const std::string& password) const {
        const ProgramResult result = Run({"setDataSourceCredentials", "--dataSource=Orders",
                                          "--user=" + m_pg.user, "--password=" + password});
        // An ASSERT in a helper leaves just the helper. During SetUp that is enough, since
        // googletest skips the test body after a fatal failure there.
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }

    // The count is that of the rows this refresh read, not of the stored extract: an incremental
    // refresh that adds 40 rows to 2500 prints 40.
    static std::string Refreshed(int rows) {
        return "The data source Orders in project default was refreshed successfully. " +
               std::to_string(rows) + " rows were updated.\n";
    }

    fs::path Stored() const { return m_api.StoredExtract("ds_orders").value_or(fs::path()); }

    bool NoTemporaryFile() const { return fs::is_empty(m_tmp); }

    // The report the service received, checked against the exact text the client writes for it.
    void ExpectOneErrorReport(const std::string& refreshType, int errorType,
                              const std::string& textStart) const {
        // The error text and the time vary between runs, so both are taken from the received
        // report and put into the expected JSON. Everything else, including key order and
        // indentation, has to match byte for byte.
        const std::vector<std::string> reports = m_service.ErrorReports();
        ASSERT_EQ(reports.size(), 1u);
        const nlohmann::ordered_json report = nlohmann::ordered_json::parse(reports[0]);
        const std::string text = report["errorArguments"][1].get<std::string>();
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the text begins with textStart.
        EXPECT_EQ(text.rfind(textStart, 0), 0u) << text;
        const std::string format = "Failed to refresh data source: %s due to the following error: %s";
        const std::string expected =
            "{\n    \"errorId\": 85,\n    \"errorArguments\": [\n        \"ds_orders\",\n"
            "        " +
            nlohmann::ordered_json(text).dump() + "\n    ],\n    \"errorFormat\": \"" + format +
            "\",\n    \"errorFormatUs\": \"" + format + "\",\n    \"errorTime\": \"" +
            report["errorTime"].get<std::string>() +
            "\",\n    \"datasourceRefreshError\": {\n        \"datasourceName\": "
            "\"Orders\",\n        \"datasourceUri\": \"ds_orders\",\n        "
            "\"refreshType\": \"" +
            refreshType + "\",\n        \"errorType\": " + std::to_string(errorType) + "\n    }\n}";
        EXPECT_EQ(reports[0], expected);
        // The request that carried the report is recognised by its body, as the server records the
        // requests of the setup commands too.
        for (const standin::RecordedRequest& request : m_server.Requests()) {
            if (request.body == reports[0]) {
                EXPECT_EQ(request.method, "PUT");
                EXPECT_EQ(request.path, kClientPath + "/error");
            }
        }
    }

    ServerInfo m_pg;
    TempDir m_root{"zynrefresh"};
    fs::path m_tmp = m_root / "tmp";
    standin::StandInHttpServer m_server{standin::TestCertificates::Get().serverByRoot};
    RemoteAgentStandIn m_service{m_server};
    CrewbaseServerStandIn m_api{m_server, m_root / "server"};
    std::string m_table;
};

TEST_F(RefreshCommand, AFullRefreshPublishesEveryRowAndAnIncrementalOneOnlyTheNewRows) {
    ProgramResult result = Run({"refreshDataSource", "--dataSource=Orders", "--full"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, Refreshed(2500));
    // The ids 1 to 2500 add up to 2500 * 2501 / 2 = 3126250, and the largest amount is 2500 * 1.5
    // = 3750.0. A lost or doubled row would change the count or the sum.
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT COUNT(*) || ',' || SUM(id) || ',' || MAX(amount) FROM orders"),
              std::vector<std::string>{"2500,3126250,3750.0"});
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT item FROM orders WHERE id = 7"),
              std::vector<std::string>{"item 7"});
    // The mark is the largest id in the extract. The refresh below has to start after it, at 2501.
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT refresh_type || ',' || high_water_mark FROM _extract"),
              std::vector<std::string>{"full,2500"});
    EXPECT_TRUE(NoTemporaryFile());

    Psql(m_pg, InsertRows(m_table, 2501, 2540), m_root.Path());
    result = Run({"refreshDataSource", "--dataSource=Orders"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, Refreshed(40));
    const CrewbaseServerStandIn::Publication last = m_api.Publications().back();
    EXPECT_EQ(last.refreshType, "incremental");
    // The published file holds just the 40 new rows, while the stored extract checked next holds
    // 2500 + 40 = 2540, so the server has added them to the earlier ones.
    EXPECT_EQ(SqliteColumn(last.file, "SELECT MIN(id) || '-' || MAX(id) || ':' || COUNT(*) FROM orders"),
              std::vector<std::string>{"2501-2540:40"});
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT COUNT(*) FROM orders"), std::vector<std::string>{"2540"});
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT high_water_mark FROM _extract"),
              std::vector<std::string>{"2540"});
    EXPECT_TRUE(m_service.ErrorReports().empty());
    EXPECT_TRUE(NoTemporaryFile());
}

TEST_F(RefreshCommand, AWrongDatabasePasswordFailsTheRefreshAndIsReported) {
    // Replaces the working password that SetUp stored, so the login to the service stays valid and
    // only the database refuses.
    SetDatabasePassword("not-the-password");
    const ProgramResult result = Run({"refreshDataSource", "--dataSource=Orders"});
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_EQ(result.output.rfind(kExecutionFailed +
                                      "Failed to refresh data source: ds_orders due to the following "
                                      "error: DataSourceException (type 3 UnableToConnect)",
                                  0),
              0u)
        << result.output;
    // This wording is PostgreSQL's own, so the test server has to demand a password for the
    // connection to fail this way.
    EXPECT_NE(result.output.find("password authentication failed"), std::string::npos) << result.output;
    // Without --full the refresh counts as INCREMENTAL, even though no extract has been published
    // yet.
    ExpectOneErrorReport("INCREMENTAL", 3, "DataSourceException (type 3 UnableToConnect)");
    EXPECT_TRUE(m_api.Publications().empty());
    EXPECT_TRUE(NoTemporaryFile());
}

TEST_F(RefreshCommand, APublicationWithoutPermissionIsReportedAsInsufficientPermissions) {
    // This publication has to succeed before publishing is denied, so that there is a stored
    // extract to compare with afterwards.
    ASSERT_EQ(Run({"refreshDataSource", "--dataSource=Orders", "--full"}).exitCode, 0);
    const std::vector<std::string> before = SqliteColumn(Stored(), "SELECT COUNT(*) FROM orders");
    // With ten more rows in the table, a full extract published despite the refusal would count
    // 2510 instead of 2500.
    Psql(m_pg, InsertRows(m_table, 2501, 2510), m_root.Path());
    m_api.DenyPublication();
    const ProgramResult result = Run({"refreshDataSource", "--dataSource=Orders", "--full"});
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_NE(result.output.find("Not enough permissions"), std::string::npos) << result.output;
    ExpectOneErrorReport("FULL", 19,
                         "VeltaraException: The Crewbase server refused to publish the extract (HTTP 403)");
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT COUNT(*) FROM orders"), before);
    EXPECT_TRUE(NoTemporaryFile());
}

TEST_F(RefreshCommand, AUriTheServerDoesNotKnowFailsWithoutAReport) {
    m_api.FailStep(CrewbaseServerStandIn::Step::DataSourceByUri, 404, "No data source has this URI.");
    const ProgramResult result = Run({"refreshDataSource", "--dataSource=Orders"});
    EXPECT_EQ(result.exitCode, kExitFailed);
    // Compared as a whole, so nothing may follow the message, not even a line break. Unlike the
    // failures above, this one speaks of a failed retrieval and leaves no report at the service.
    EXPECT_EQ(result.output, kExecutionFailed + "Failed to retrieve data source by uri: ds_orders");
    EXPECT_TRUE(m_service.ErrorReports().empty());
    EXPECT_TRUE(m_api.Publications().empty());
}

// A server of its own, stopped while the refresh reads from it; the table is a view that hands out its
// rows slowly, so the refresh is still reading when the server goes.
TEST_F(RefreshCommand, ADatabaseStoppedInTheMiddleOfARefreshPublishesNothingAndIsReported) {
    const fs::path runDir = m_root / "own-pg";
    const std::string scripts = ZYN_SERVER_SCRIPTS;
    standin::RunProgram({"bash", scripts + "/start-postgres.sh", runDir.string()},
                        (m_root / "start.out").string());
    // Stops the server however the test is left, including by a failed ASSERT or FAIL. On the
    // normal path the script has already run once and runs again here; exceptions are dropped
    // because one leaving a destructor would end the test process.
    struct Stop {
        std::string script;
        fs::path dir;
        fs::path out;
        ~Stop() {
            try {
                standin::RunProgram({"bash", script, dir.string()}, out.string());
            } catch (const std::exception&) {
            }
        }
    } stop{scripts + "/stop-postgres.sh", runDir, m_root / "stop.out"};
    // FromEnvironment takes the name of a variable, so the path of the new server's file is passed
    // through one. The lambda limits that variable to this single lookup.
    const std::optional<ServerInfo> own = [&] {
        ScopedEnv env("ZYN_OWN_PG_ENV", (runDir / "server.env").string());
        return ServerInfo::FromEnvironment("ZYN_OWN_PG_ENV");
    }();
    ASSERT_TRUE(own);
    // pace sleeps 0.05 seconds at every thousandth row, so reading the million rows takes at least
    // 1000 * 0.05 = 50 seconds. That is longer than the 30 seconds the loop below allows for
    // noticing the read.
    Psql(*own,
         "CREATE FUNCTION pace(i INTEGER) RETURNS INTEGER LANGUAGE plpgsql VOLATILE AS $$ BEGIN IF i % 1000 "
         "= 0 "
         "THEN PERFORM pg_sleep(0.05); END IF; RETURN i; END $$; CREATE VIEW slow_orders AS SELECT pace(i) "
         "AS id, "
         "'item ' || i AS item, i * 1.5 AS amount FROM generate_series(1, 1000000) i",
         m_root.Path());
    // Uses the same URI as in SetUp, so Orders now reads from the private server. The credentials
    // stored for the shared server no longer fit and are replaced next.
    m_api.AddDataSource("ds_orders", "Orders", Definition(*own, "slow_orders"));
    const ProgramResult credentials = Run({"setDataSourceCredentials", "--dataSource=Orders",
                                           "--user=" + own->user, "--password=" + own->password});
    ASSERT_EQ(credentials.exitCode, 0) << credentials.output;

    ProgramProcess refresh(ZYN_PROGRAM_PATH, {"refreshDataSource", "--dataSource=Orders", "--full"},
                           Environment());
    // Wait until the refresh reads rows (through a cursor, so its statement is then a FETCH), then stop the
    // server under it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool reading = false;
    while (!reading && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        try {
            // The block raises an error until another session shows a matching statement; psql
            // then fails, the exception is caught and the loop tries again. Leaving out
            // pg_backend_pid() matters because this query contains slow_orders itself and would
            // otherwise find its own session.
            Psql(*own,
                 "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_stat_activity WHERE (query ILIKE "
                 "'%slow_orders%' OR query ILIKE 'fetch%') AND pid <> pg_backend_pid()) THEN RAISE "
                 "EXCEPTION 'not yet'; END IF; END $$",
                 m_root.Path());
            reading = true;
        } catch (const std::exception&) {
        }
    }
    if (!reading)
        FAIL() << "the refresh never read: " << refresh.Wait().output;
    // Half a second covers about ten pauses, or some 10000 more rows of the million, so the
    // refresh is still in the middle of its read when the server stops.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    standin::RunProgram({"bash", scripts + "/stop-postgres.sh", runDir.string()},
                        (m_root / "stop-early.out").string());

    const ProgramResult result = refresh.Wait();
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_EQ(result.output.rfind(kExecutionFailed +
                                      "Failed to refresh data source: ds_orders due to the following "
                                      "error: DataSourceException",
                                  0),
              0u)
        << result.output;
    const std::vector<std::string> reports = m_service.ErrorReports();
    ASSERT_EQ(reports.size(), 1u);
    // In the next check the line break after the 1 belongs to the pattern; without it a type such
    // as 19 would match too.
    EXPECT_NE(reports[0].find("\"refreshType\": \"FULL\""), std::string::npos) << reports[0];
    // The server ended the session: the connection was lost.
    EXPECT_NE(reports[0].find("\"errorType\": 1\n"), std::string::npos) << reports[0];
    EXPECT_TRUE(m_api.Publications().empty());
    // Nothing was published before this refresh, so the server must hold no extract at all, not
    // even a partial one.
    EXPECT_FALSE(m_api.StoredExtract("ds_orders"));
    EXPECT_TRUE(NoTemporaryFile());
}

} // namespace
} // namespace DataSyncTests
