// Runs the real program against the HTTPS stand-in of the service in a private HOME/XDG tree: the
// client commands from sign-in to sign-out, with what a user sees and what the credential vault and
// the service keep.

#include "ProgramEnvironment.h"
#include "ProgramProcess.h"
#include "datasync/client/DataSourceCollection.h"
#include "datasync/client/SiteCollection.h"
#include "platform/os/CredentialVault.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/http/CrewbaseServerStandIn.h"
#include "support/http/RemoteAgentStandIn.h"
#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace DataSyncTests {
namespace {

namespace fs = std::filesystem;
using standin::RemoteAgentStandIn;
using standin::ScriptedResponse;

// The message constants below are built from this one, so it has to stay above them: globals in
// one source file are initialised in the order they are written.
const std::string kProduct = "Veltara Online sync client";
const std::string kExecutionFailed =
    "The " + kProduct + " command failed to execute command due to the following error: ";
const std::string kNotSignedIn = kExecutionFailed + "The client is not signed in to the " + kProduct +
                                 ". To complete the request, start and sign in to the " + kProduct + ".";
const std::string kSignedIn = "Client: agent1 is signed in to the " + kProduct + " successfully.\n";
const std::string kSignedOut = "The client was signed out of the " + kProduct + " successfully.\n";
const std::string kUriLookupFails =
    kExecutionFailed + "Failed to retrieve data source by name: Sales and project: default";
constexpr int kExitFailed = 255; // -1 as a parent sees it

// Both passwords are distinctive text, because the first test searches the bytes of each file left
// under the root for them and a common word could match by accident.
const std::string kPassword = "Pa55-w0rd-Unique";
const std::string kDbPassword = "Db-Pa55-Unique";
const char* kSites = R"({"sites": [{"uri": "marketing", "name": "Marketing"}]})";
const char* kDataSources = R"({"datasources": [
    {"datasourceName": "Sales", "datasourceUri": "ds_sales", "unifiedDatasourceId": 42,
     "nextRefreshAt": "2030-01-01T00:00:00"}]})";
// Has to match the site and client that Login() passes; tests append "/datasources" to script the
// answer to that client's download.
const std::string kClientPath = "/remoteagentservice/api/1.0/sites/marketing/remoteagents/agent1";

// A file that cannot be opened gives an empty string rather than a failure, so a caller that needs
// the file to exist must check for content.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The mask drops the file type and keeps the permission bits along with setuid, setgid and sticky.
// If stat fails, the expectation reports the path and the zeroed struct makes the result 0.
unsigned Mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

class ClientCommands : public ::testing::Test {
protected:
    // The service must be up before the program is told its address, since m_url is filled by
    // StartService(). A fatal failure here keeps the test body from running against a client that
    // has no service set.
    void SetUp() override {
        TrustTestAuthority(m_root.Path());
        StartService();
        ASSERT_EQ(Run({"setServiceConnection", "--service=" + m_url}).exitCode, 0);
    }

    void StartService() {
        m_server =
            std::make_unique<standin::StandInHttpServer>(standin::TestCertificates::Get().serverByRoot);
        m_service = std::make_unique<RemoteAgentStandIn>(*m_server);
        m_service->RequireCredentials("alice", kPassword);
        m_service->SetSitesJson(kSites);
        m_service->SetDataSourcesJson("agent1", kDataSources);
        // The server knows the user but has no data source "Sales".
        m_serverApi = std::make_unique<standin::CrewbaseServerStandIn>(*m_server, m_root / "server");
        m_serverApi->AddUser("alice", kPassword, "marketing");
        if (m_url.empty())
            m_url = m_server->BaseUrl();
    }

    std::map<std::string, std::string> Environment() const { return ProgramEnvironment(m_root.Path()); }

    ProgramResult Run(const std::vector<std::string>& arguments) const {
        return RunProgram(ZYN_PROGRAM_PATH, arguments, Environment());
    }

    // Returns the result without checking it, so that a test can also expect the sign-in to fail.
    ProgramResult Login() const {
        return Run(
            {"login", "--client=agent1", "--site=marketing", "--user=alice", "--password=" + kPassword});
    }

    // The targets in the vault, read with the program's own vault key.
    std::set<std::string> VaultTargets() const {
        // The program under test keeps its vault below this same data directory; without the
        // override this process would look in the data directory of whoever runs the tests.
        ScopedEnv env("XDG_DATA_HOME", (m_root / "data").string());
        std::set<std::string> targets;
        // A result that tests false leaves the set empty, which callers cannot tell from a vault
        // without entries.
        if (const auto credentials = os::CredEnumerate(u""))
            for (const os::Credential& c : *credentials)
                targets.insert(c.target.toStdString());
        return targets;
    }

    // The target is the service address without its scheme: for "https" the separator is at index
    // 5, so the text from index 8 on is kept.
    std::string LoginTarget() const { return "VELTARA_LOGIN_" + m_url.substr(m_url.find("://") + 3); }

    fs::path LogFile() const { return m_root / "state/Veltara/Logs/ZynOnlineSyncClient/DataSyncCommand.log"; }

    TempDir m_root{"zynclient"};
    std::unique_ptr<standin::StandInHttpServer> m_server;
    std::unique_ptr<RemoteAgentStandIn> m_service;
    std::unique_ptr<standin::CrewbaseServerStandIn> m_serverApi;
    // A copy of the address, so LoginTarget() still works after a test has destroyed m_server.
    std::string m_url;
};

TEST_F(ClientCommands, FromSignInToSignOut) {
    // The child process inherits this mask. Under 022 a file created with 0666 ends up as 0644 and
    // a directory created with 0777 as 0755, so the 0600 and 0700 checks at the end hold only if
    // the program asks for the tighter modes itself.
    const mode_t old = ::umask(022);
    ProgramResult result = Login();
    ::umask(old);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, kSignedIn);
    EXPECT_TRUE(m_service->IsRegistered("marketing", "agent1"));
    EXPECT_EQ(VaultTargets(), std::set<std::string>{LoginTarget()});

    // The expected text comes from the program's own parser and ToText(), so this proves that the
    // served JSON reaches the output, not that the text layout is right.
    result = Run({"getSites", "--user=alice", "--password=" + kPassword});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output,
              "The sites were retrieved successfully.\n" +
                  DataSync::ParseSiteCollection(TString::fromUtf8(kSites))->ToText().toStdString() + "\n");

    result = Run({"getDataSources"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(
        result.output,
        "The data sources were retrieved successfully.\n" +
            DataSync::ParseDataSourceCollection(TString::fromUtf8(kDataSources))->ToText().toStdString() +
            "\n");

    result = Run({"getDataSourceWebUrl"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "WEB URL: " + m_url + "/#/site/marketing/datasources?ticket=T1\n");

    // Naming a data source needs the server's look-up, which does not know "Sales": each command fails
    // before it changes anything.
    m_server->ClearRequests();
    // The database password is sent only here, in a command that fails, so the file scan at the
    // end also shows that a failed command leaves no plain copy of it behind.
    const std::vector<std::vector<std::string>> byName = {
        {"setDataSourceCredentials",    "--dataSource=Sales",            "--user=db", "--password=" + kDbPassword},
        {"setDataSourceConnectionFilePath",  "--dataSource=Sales",                                 "--connectionFilePath=/data/sales.tds"},
        {"deleteDataSourceCredentials",        "--dataSource=Sales"},
        {"refreshDataSource", "--dataSource=Sales"    },
        {"getDataSourceWebUrl",           "--dataSource=Sales"                     },
        {"removeDataSource",         "--dataSource=Sales"         },
    };
    for (const auto& arguments : byName) {
        // All commands share the same expectations, so the trace is what names the one that
        // failed.
        SCOPED_TRACE(arguments.front());
        result = Run(arguments);
        EXPECT_EQ(result.exitCode, kExitFailed);
        EXPECT_EQ(result.output, kUriLookupFails);
    }
    EXPECT_TRUE(m_service->DeletedDataSources().empty());
    EXPECT_EQ(VaultTargets(), std::set<std::string>{LoginTarget()});

    result = Run({"logout"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, kSignedOut);
    EXPECT_FALSE(m_service->IsRegistered("marketing", "agent1"));
    EXPECT_TRUE(VaultTargets().empty());

    // The same command succeeded before the sign-out; now it has to stop for want of a sign-in.
    result = Run({"getDataSources"});
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_EQ(result.output, kNotSignedIn);

    // Checked after the sign-out, so the vault files must still exist although no credential is
    // left in them.
    const fs::path vault = m_root / "data/ZynOnlineSyncClient/vault";
    EXPECT_EQ(Mode(vault), 0700u);
    EXPECT_EQ(Mode(vault / "credentials.vault"), 0600u);
    EXPECT_EQ(Mode(vault / "vault.key"), 0600u);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_root.Path())) {
        if (!e.is_regular_file())
            continue;
        const std::string bytes = ReadFile(e.path());
        EXPECT_EQ(bytes.find(kPassword), std::string::npos) << e.path();
        EXPECT_EQ(bytes.find(kDbPassword), std::string::npos) << e.path();
        // The password is also sought as 16-bit units, as they lie in memory: its 16 characters
        // become 32 bytes with a zero byte beside each letter, which the plain search above would
        // miss.
        const TString wide = TString::fromUtf8(kPassword);
        EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)),
                  std::string::npos)
            << e.path();
    }
    // ReadFile() gives an empty string for a missing log, so this also proves that the scan had a
    // log to look at.
    EXPECT_FALSE(ReadFile(LogFile()).empty());
}

TEST_F(ClientCommands, SecondLoginFailsAndSendsNothing) {
    ASSERT_EQ(Login().exitCode, 0);
    m_server->ClearRequests();
    const ProgramResult result = Run({"login", "--client=agent2", "--user=alice", "--password=" + kPassword});
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_EQ(result.output, kExecutionFailed + "A different client agent1 is already signed in to the " +
                                 kProduct + ". To change the user, quit and restart the " + kProduct + ".");
    // The count was cleared after the first sign-in, so zero means the second was refused from
    // local state alone.
    EXPECT_EQ(m_server->RequestCount(), 0u);
    EXPECT_EQ(VaultTargets(), std::set<std::string>{LoginTarget()});
}

TEST_F(ClientCommands, RefusedRegistrationStoresNothing) {
    // Takes the name on the service directly, so the sign-in meets a conflict while the local
    // vault is still empty.
    m_service->RegisterClient("marketing", "agent1");
    const ProgramResult result = Login();
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_EQ(result.output, kExecutionFailed +
                                 "The client name conflicts. Please use different user "
                                 "credentials, and sign in to the " +
                                 kProduct + ".");
    EXPECT_TRUE(VaultTargets().empty());
}

TEST_F(ClientCommands, LogoutWithTheServiceDownKeepsEverythingAndForcedLogoutDeletesIt) {
    ASSERT_EQ(Login().exitCode, 0);
    m_service.reset();
    m_server.reset();

    ProgramResult result = Run({"logout"});
    EXPECT_EQ(result.exitCode, kExitFailed);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the connection error that follows is left open.
    EXPECT_EQ(result.output.rfind(kExecutionFailed, 0), 0u) << result.output;
    EXPECT_EQ(VaultTargets(), std::set<std::string>{LoginTarget()});

    result = Run({"logout", "--force"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, kSignedOut);
    EXPECT_TRUE(VaultTargets().empty());
    // The forced sign-out reports success to the user, so the log is the only place where the
    // failed unregistration shows.
    EXPECT_NE(
        ReadFile(LogFile()).find("Failed to unregister the client from Veltara Online due to the following "
                                 "error: "),
        std::string::npos);
}

TEST_F(ClientCommands, ClientUnknownToTheServiceIsSignedOutOnDownload) {
    ASSERT_EQ(Login().exitCode, 0);
    m_server->Script(
        "GET", kClientPath + "/datasources",
        ScriptedResponse::ServiceError(404, RemoteAgentStandIn::kAgentNotFound, "The agent is gone."));
    ProgramResult result = Run({"getDataSources"});
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_EQ(result.output.rfind(kExecutionFailed, 0), 0u) << result.output;
    EXPECT_TRUE(VaultTargets().empty());
    // The second run shows that the sign-out was stored, not just applied within the process that
    // received the 404.
    result = Run({"getDataSources"});
    EXPECT_EQ(result.output, kNotSignedIn);
}

TEST_F(ClientCommands, UnauthorisedDownloadKeepsTheCredentials) {
    ASSERT_EQ(Login().exitCode, 0);
    // The counterpart of the 404 case: a 401 also fails the command, but the stored sign-in has to
    // survive it.
    m_server->Script("GET", kClientPath + "/datasources",
                     ScriptedResponse::ServiceError(401, RemoteAgentStandIn::kUnauthorized, "No."));
    const ProgramResult result = Run({"getDataSources"});
    EXPECT_EQ(result.exitCode, kExitFailed);
    EXPECT_EQ(result.output.rfind(kExecutionFailed, 0), 0u) << result.output;
    EXPECT_EQ(VaultTargets(), std::set<std::string>{LoginTarget()});
}

} // namespace
} // namespace DataSyncTests
