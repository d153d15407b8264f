/*
 * Drives a DataSyncClient against a local test server and checks what its calls leave behind in
 * the service, the credential vault, the configuration file, the notification handler and the log.
 * The fixture saves the server's address in the configuration file before a test builds a client,
 * since clients and the storage helper both work from that address. Many tests sign agent1 in,
 * script a response for one method and path, call the client and then compare the state on both
 * sides. Tests that wait for notifications start the client first, and the order of that start
 * against the call under test matters because the scheduler makes a download of its own.
 */
#include "datasync/client/DataSyncClient.h"

#include "ClientTestSupport.h"
#include "HttpTestSupport.h"
#include "RecordingNotificationHandler.h"
#include "datasync/client/ClientRegistrationHandler.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/DataSourceCollection.h"
#include "datasync/client/DataSyncConfiguration.h"
#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/DataSyncProxy.h"
#include "datasync/client/ErrorInformation.h"
#include "datasync/client/SecureStorage.h"
#include "datasync/client/SiteCollection.h"
#include "platform/os/CredentialVault.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "support/http/RemoteAgentStandIn.h"
#include "support/http/StandInHttpServer.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace DataSync;
using standin::RemoteAgentStandIn;
using standin::ScriptedResponse;
namespace fs = std::filesystem;

namespace {

// Has to agree with the client name and site URI that Settings() fills in; otherwise a scripted
// response would sit on a path that the signed-in client never requests.
const std::string kClientPath = "/remoteagentservice/api/1.0/sites/marketing/remoteagents/agent1";
// The entry with the later refresh stands first, so finding ds_sales at index 0 proves that the
// client sorted the list: 2030-01-01 comes before 2030-01-02. The id 42 turns up again in the web
// address of ds_sales.
const char* kDataSources = R"({"datasources": [
    {"datasourceName": "Later", "datasourceUri": "ds-later", "unifiedDatasourceId": 7,
     "nextRefreshAt": "2030-01-02T00:00:00"},
    {"datasourceName": "Sales", "datasourceUri": "ds_sales", "unifiedDatasourceId": 42,
     "nextRefreshAt": "2030-01-01T00:00:00"}]})";

// Counts the starts and stops of the processing environment.
class CountingStartable : public IStartable {
public:
    void Start() override { ++starts; }
    void Stop() override { ++stops; }
    int starts = 0;
    int stops = 0;
};

// GoogleTest builds a new fixture object for each test, so the server, the recorded notifications
// and the start and stop counters begin afresh every time.
class DataSyncClientTest : public ::testing::Test {
protected:
    // The repository folder must be set first, because UseService loads and saves the
    // configuration file that lies below it.
    void SetUp() override {
        m_appConfig->SetUserRepositoryDir(TString::fromUtf8((m_environment.Dir() / "repo").string()));
        UseService(m_server.BaseUrl());
    }

    // Goes through the saved file, not an object in memory, because MakeClient and the tests call
    // LoadOrCreate again and have to find the address on disk.
    static void UseService(const std::string& url) {
        const auto configuration = DataSyncConfiguration::LoadOrCreate();
        configuration->GetServiceConnectionSettings()->SetServiceUrl(T(url));
        configuration->Save();
    }

    // Loads the configuration anew on each call, so a change saved beforehand takes effect in the
    // next client; the logout test uses this to make the service unreachable. Handler and
    // startable are shared between the clients of one test, so their records add up.
    std::shared_ptr<DataSyncClient> MakeClient() {
        return std::make_shared<DataSyncClient>(DataSyncConfiguration::LoadOrCreate(), m_handler,
                                                m_startable);
    }

    // Returns a record owned by the caller. In a call such as LoginClient(*Settings()) the
    // temporary lives until the end of the full expression, so the reference stays valid during
    // the login.
    static std::unique_ptr<ClientSettings> Settings(const char16_t* client = u"agent1") {
        auto settings = std::make_unique<ClientSettings>();
        settings->SetClientName(client);
        settings->SetSiteUri(u"marketing");
        settings->SetLoginInformation(MakeLogin(u"alice", u"Pa55-w0rd-Unique"));
        return settings;
    }

    // Opened for the same service address as the client's configuration, so it sees the entries
    // that the client wrote and can check them independently of the client.
    SecureStorage Storage() const { return SecureStorage(T(m_server.BaseUrl())); }

    // Signs agent1 in, with a saved credential and a local path for ds_sales.
    void SignIn(DataSyncClient& client) {
        // The login has to come first, since SetDataSourceCredentials fails while no client is
        // signed in.
        client.LoginClient(*Settings());
        client.SetDataSourceCredentials(u"ds_sales", MakeLogin(u"db", u"Db-Pa55-Unique"));
        client.SetDataSourceConnectionFilePath(u"ds_sales", "/data/sales.tds");
        // Forgets the requests of the login itself, so a later RequestCount covers only what the
        // test triggers afterwards.
        m_server.ClearRequests();
    }

    // Reads the saved file and not the client's own configuration object, so only settings that
    // were really persisted are counted.
    std::size_t LocalSettingsCount() const {
        return DataSyncConfiguration::LoadOrCreate()
            ->GetDataSourceRefreshSettings()
            ->GetDataSourceSettingsMap()
            ->size();
    }

    // Members are built in this order: the server must exist before the service that is set up on
    // it, and destruction runs the other way round, so the service goes first.
    HttpTestEnvironment m_environment;
    AppConfigScope m_appConfig;
    standin::StandInHttpServer m_server;
    RemoteAgentStandIn m_service{m_server};
    std::shared_ptr<RecordingNotificationHandler> m_handler =
        std::make_shared<RecordingNotificationHandler>();
    std::shared_ptr<CountingStartable> m_startable = std::make_shared<CountingStartable>();
};

} // namespace

// Each call supplies one more valid argument than the one before, so the reported error moves from
// the first argument to the second and then the third. That pins the order of the checks.
TEST_F(DataSyncClientTest, ConstructorChecksItsArgumentsInOrder) {
    const auto configuration = DataSyncConfiguration::LoadOrCreate();
    ExpectDataSyncError([&] { DataSyncClient(nullptr, nullptr, nullptr); }, 18, 139);
    ExpectDataSyncError([&] { DataSyncClient(configuration, nullptr, nullptr); }, 20, 140);
    ExpectDataSyncError([&] { DataSyncClient(configuration, m_handler, nullptr); }, 22, 146);
}

TEST_F(DataSyncClientTest, StartsAndStopsItsServicesAndTheProcessingEnvironment) {
    {
        const auto client = MakeClient();
        EXPECT_EQ(m_startable->starts, 1) << "the constructor starts the processing environment";
        EXPECT_FALSE(client->IsStarted());
    }
    EXPECT_EQ(m_startable->stops, 1) << "a client never started stops only its startable";

    // The counters still hold the numbers of the first client, so from here on the test looks only
    // at IsStarted.
    const auto client = MakeClient();
    client->Start();
    // Starting twice is an error, but stopping twice is not, and a stopped client can be started
    // again.
    ExpectDataSyncError([&] { client->Start(); }, 2, 0);
    EXPECT_TRUE(client->IsStarted());
    client->Stop();
    client->Stop();
    EXPECT_FALSE(client->IsStarted());
    client->Start();
    // The client is left running here, so its destruction at the end of the test also has to cope
    // with started services.
    EXPECT_TRUE(client->IsStarted());
}

TEST_F(DataSyncClientTest, WithoutSignedInClientOnlyTheUncheckedOperationsWork) {
    const auto client = MakeClient();
    // Operations that need a login record. The arguments are mere placeholders, because the check
    // for a signed-in client has to fail before they matter.
    const std::function<void()> checked[] = {
        [&] { client->LogoutClient(); },
        [&] { client->ForceLogoutClient(); },
        [&] { client->GetDataSources(); },
        [&] { client->GetCachedDataSources(); },
        [&] { client->RemoveDataSource(u"u"); },
        [&] { client->SetDataSourceCredentials(u"u", MakeLogin(u"a", u"b")); },
        [&] { client->GetDataSourceCredentials(u"u"); },
        [&] { client->DeleteDataSourceCredentials(u"u"); },
        [&] { client->TestDataSourceConnection(u"u", *MakeLogin(u"a", u"b")); },
        [&] { client->RefreshDataSource(u"u", 1); },
        [&] { client->GetDataSourceConnectionFilePath(u"u"); },
        [&] { client->IsUsingWindowsAuthentication(u"u"); },
        [&] { client->GetDataSourceUri(u"n", u"default"); },
        [&] { client->CanRefreshDataSource(); },
        [&] { client->GetDataSourcesWebUrl(); },
        [&] { client->GetDataSourceWebUrl(u"u"); },
        [&] { client->ReportError(ErrorInformation()); },
    };
    // The same error is expected for every entry, and the request count of zero afterwards shows
    // that the check comes before any traffic.
    for (const auto& call : checked)
        ExpectDataSyncError(call, 4, 3);
    EXPECT_EQ(m_server.RequestCount(), 0u);

    EXPECT_FALSE(client->IsClientLoggedIn());
    EXPECT_FALSE(client->GetClientSettings());
    // Works without a login because the path goes into the local configuration file. GetSites
    // works too, since its login information comes as an argument and not from a stored record.
    client->SetDataSourceConnectionFilePath(u"u", "/x/y.tds");
    EXPECT_EQ(LocalSettingsCount(), 1u);
    m_service.SetSitesJson(R"({"sites": [{"uri": "marketing", "name": "Marketing"}]})");
    EXPECT_EQ(client->GetSites(MakeLogin(u"alice", u"pw"))->GetSites().size(), 1u);
}

TEST_F(DataSyncClientTest, InstallationOperationsReachTheHandlerWithoutSignedInClient) {
    // Places the current-user registry in a file inside the test directory, to keep the auto-start
    // calls away from the settings of whoever runs the tests.
    m_environment.Env().Set("ZYN_REGISTRY_CURRENT_USER",
                            (m_environment.Dir() / "user" / "current-user.ini").string());
    // Desktops that follow the XDG convention start the .desktop files found in the autostart
    // folder at login, so the test looks for the file itself.
    const fs::path entry =
        m_environment.Dir() / "config" / "autostart" / "veltara-online-sync-client.desktop";
    const auto client = MakeClient();
    client->EnableAutoStart();
    EXPECT_TRUE(fs::exists(entry));
    client->DisableAutoStart();
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(m_server.RequestCount(), 0u);
}

TEST_F(DataSyncClientTest, LoginStoresTheRecordOnceTheServiceRegisteredTheClient) {
    const auto client = MakeClient();
    client->LoginClient(*Settings());
    EXPECT_TRUE(m_service.IsRegistered("marketing", "agent1"));
    EXPECT_TRUE(client->IsClientLoggedIn());
    EXPECT_EQ(client->GetClientSettings()->GetLoginInformation().GetUserPassword(),
              TString(u"Pa55-w0rd-Unique"));

    // Cleared so that the zero below speaks only for the two refused logins and not for the
    // successful one above.
    m_server.ClearRequests();
    // The error argument is the client already signed in, not the one asking: agent2 is refused
    // with agent1 as argument, and agent1 itself is refused in the same way.
    ExpectDataSyncError([&] { client->LoginClient(*Settings(u"agent2")); }, 1, 1, {u"agent1"});
    ExpectDataSyncError([&] { client->LoginClient(*Settings(u"agent1")); }, 1, 1, {u"agent1"});
    EXPECT_EQ(m_server.RequestCount(), 0u) << "a second login sends nothing";
}

TEST_F(DataSyncClientTest, RejectedRegistrationStoresNothing) {
    // The name is taken in the service before the client asks for it, which turns the client's own
    // registration into a conflict.
    m_service.RegisterClient("marketing", "agent1");
    const auto client = MakeClient();
    EXPECT_THROW(client->LoginClient(*Settings()), ClientNameConflictException);
    EXPECT_FALSE(client->IsClientLoggedIn());
    // The star matches every entry, so a false result means that the vault holds neither a login
    // record nor a data source credential.
    EXPECT_FALSE(os::CredEnumerate(u"*"));
}

// Runs through three cases: an accepted logout that clears the vault, a failed one that must leave
// it as it was, and a forced one that clears it although the service cannot be reached.
TEST_F(DataSyncClientTest, LogoutDeletesEveryCredentialOnlyWhenTheServiceAgrees) {
    {
        const auto client = MakeClient();
        SignIn(*client);
        client->LogoutClient();
        EXPECT_FALSE(m_service.IsRegistered("marketing", "agent1"));
        EXPECT_FALSE(os::CredEnumerate(u"*"));
        // Signs in again and then drops the client without a logout, so the vault still holds a
        // login record and one data source credential for the next client to find.
        SignIn(*client);
    }
    // The service is unreachable: its remote-agent API answers on a port where nothing listens.
    {
        // Only the remote-agent address changes. The service URL, under which the credentials are
        // stored, stays the same, so the next client is still signed in.
        const auto configuration = DataSyncConfiguration::LoadOrCreate();
        configuration->GetServiceConnectionSettings()->SetRemoteAgentServiceUrl(
            T("http://127.0.0.1:" + std::to_string(standin::FindUnusedLoopbackPort())));
        configuration->Save();
    }
    const SecureStorage storage = Storage();
    const auto client = MakeClient();
    EXPECT_THROW(client->LogoutClient(), DataSyncConnectionException);
    EXPECT_TRUE(storage.HasLoginRecord());
    EXPECT_EQ(storage.EnumerateDataSourceUris()->size(), 1u);

    // Capturing begins after the failed logout, so the line found below must come from the forced
    // one.
    LogCapture log;
    // Has to return normally: the failure to unregister ends up in the log, and the local deletion
    // goes ahead regardless.
    client->ForceLogoutClient();
    EXPECT_FALSE(storage.HasLoginRecord());
    EXPECT_FALSE(os::CredEnumerate(u"*"));
    bool logged = false;
    // Only the beginning of the line is compared, because the text after the colon depends on the
    // connection error.
    for (const LogCapture::Line& line : log.LinesAt(3))
        logged |= line.text.startsWith(u"Failed to unregister the client from Veltara Online due to the "
                                       u"following error: ");
    EXPECT_TRUE(logged);
}

TEST_F(DataSyncClientTest, ForcedLogoutWithoutLoginRecordDoesNothing) {
    // The handler is built from its parts because DataSyncClient refuses ForceLogoutClient with an
    // error when nobody is signed in, so its own quiet return could not be seen through the
    // client.
    auto proxy =
        std::make_shared<DataSyncProxy>(DataSyncConfiguration::LoadOrCreate()->GetServiceConnectionSettings(),
                                        std::make_shared<DataSyncNotificationManager>(m_handler));
    ClientRegistrationHandler handler(proxy, std::make_shared<SecureStorage>(T(m_server.BaseUrl())));
    handler.ForceLogoutClient();
    EXPECT_EQ(m_server.RequestCount(), 0u);
    ExpectDataSyncError([&] { handler.SetUserCredentials(nullptr); }, 21, 144);
    ExpectDataSyncError([&] { handler.ValidateUserCredentials(nullptr); }, 21, 144);
}

TEST_F(DataSyncClientTest, SetUserCredentialsReplacesOnlyTheStoredLoginInformation) {
    const auto client = MakeClient();
    SignIn(*client);
    // Changes the user name and password in the stored record and keeps the client name. The
    // request count of zero at the end shows that the new login is not tried against the service
    // at this point.
    client->SetUserCredentials(MakeLogin(u"bob", u"n3w"));
    const auto record = client->GetClientSettings();
    EXPECT_EQ(record->GetClientName(), TString(u"agent1"));
    EXPECT_EQ(record->GetLoginInformation().GetUserName(), TString(u"bob"));
    EXPECT_EQ(record->GetLoginInformation().GetUserPassword(), TString(u"n3w"));
    EXPECT_EQ(m_server.RequestCount(), 0u);
}

TEST_F(DataSyncClientTest, DownloadSortsCachesAndForgetsSettingsOfVanishedDataSources) {
    m_service.SetDataSourcesJson("agent1", kDataSources);
    const auto client = MakeClient();
    SignIn(*client);
    // This URI is not in kDataSources, so the download has to drop its setting: two are saved
    // before, ds_sales from SignIn and this one, and one is left afterwards.
    client->SetDataSourceConnectionFilePath(u"gone", "/old.tds");
    client->Start();

    const auto dataSources = client->GetDataSources();
    ASSERT_EQ(dataSources->Size(), 2u);
    EXPECT_EQ(dataSources->GetDataSources()[0]->GetUri(), TString(u"ds_sales")) << "sorted by next refresh";
    EXPECT_EQ(client->GetCachedDataSources(), dataSources);
    // Loaded from disk again, to show that the forgotten setting is gone from the file and not
    // just from the client's memory.
    const auto map =
        DataSyncConfiguration::LoadOrCreate()->GetDataSourceRefreshSettings()->GetDataSourceSettingsMap();
    EXPECT_EQ(map->size(), 1u);
    EXPECT_EQ(map->count(u"ds_sales"), 1u);
    const auto received = m_handler->WaitForKind("downloaded", 2);
    EXPECT_EQ(std::count(received.begin(), received.end(), "downloaded"), 2)
        << "this download and the scheduler's first one at the start";

    // Nothing to forget: the file is not rewritten.
    const fs::path file = DataSyncConfiguration::GetConfigurationFilePath();
    const auto before = fs::last_write_time(file);
    // Moving the time stamp back an hour makes a rewrite visible even where the file system keeps
    // coarse times: a new write would set the current time, so the old one survives only if
    // nothing is written.
    fs::last_write_time(file, before - std::chrono::hours(1));
    client->GetDataSources();
    EXPECT_EQ(fs::last_write_time(file), before - std::chrono::hours(1));
}

TEST_F(DataSyncClientTest, ClientUnknownToTheServiceIsSignedOutAndItsCredentialsDeleted) {
    const auto client = MakeClient();
    SignIn(*client);
    // The status and the service's error code together tell the client that its registration is
    // gone, which leads to a different outcome than the 401 in the next test.
    m_server.Script("GET", kClientPath + "/datasources",
                    ScriptedResponse::ServiceError(404, RemoteAgentStandIn::kAgentNotFound, "gone"));
    EXPECT_THROW(client->GetDataSources(), ClientIsNotFoundException);
    // The login ends without a call to LogoutClient: the failed download itself signs the client
    // out.
    EXPECT_FALSE(client->IsClientLoggedIn());
    // Started afterwards, so the scheduler's own first download cannot come first; it then skips.
    client->Start();
    EXPECT_FALSE(os::CredEnumerate(u"*"));
    // The failure happened before Start, so this also shows that a notification posted to a client
    // not yet running is delivered once it runs.
    const auto received = m_handler->WaitForKind("logout", 1);
    EXPECT_EQ(std::count(received.begin(), received.end(), "logout"), 1);
}

TEST_F(DataSyncClientTest, UnauthorisedDownloadPostsItsNotificationAndKeepsTheCredentials) {
    const auto client = MakeClient();
    SignIn(*client);
    m_server.Script("GET", kClientPath + "/datasources",
                    ScriptedResponse::ServiceError(401, RemoteAgentStandIn::kUnauthorized, "no"));
    EXPECT_THROW(client->GetDataSources(), ClientIsUnauthorizedException);
    // In contrast to an unknown client, a refused one stays signed in, so the login information
    // can be replaced later without registering again.
    EXPECT_TRUE(client->IsClientLoggedIn());
    // The scheduler's first download, at the start, is accepted.
    m_server.Script("GET", kClientPath + "/datasources",
                    ScriptedResponse::Json(200, R"({"datasources": []})"));
    client->Start();
    // The one entry is the ds_sales credential that SignIn saved.
    EXPECT_EQ(Storage().EnumerateDataSourceUris()->size(), 1u);
    const auto received = m_handler->WaitForKind("unauthorized", 1);
    EXPECT_EQ(std::count(received.begin(), received.end(), "unauthorized"), 1);
    EXPECT_EQ(std::count(received.begin(), received.end(), "logout"), 0);
}

TEST_F(DataSyncClientTest, RemoveDataSourceForgetsItOnlyAfterTheServiceRemovedIt) {
    m_service.SetDataSourcesJson("agent1", kDataSources);
    const auto client = MakeClient();
    SignIn(*client);
    // Fills the cache; without a download the Contains checks below would have no list to look in.
    client->GetDataSources();

    m_server.Script("DELETE", kClientPath + "/datasources/{uri}",
                    ScriptedResponse::ServiceError(500, "X", "boom"));
    // After the refusal by the service the three local traces must all survive: the cached entry,
    // the credential and the saved path. The second, accepted removal then has to clear the same
    // three.
    EXPECT_THROW(client->RemoveDataSource(u"ds_sales"), DataSyncException);
    EXPECT_TRUE(client->GetCachedDataSources()->Contains(u"ds_sales"));
    EXPECT_EQ(client->GetDataSourceCredentials(u"ds_sales")->GetUserName(), TString(u"db"));
    EXPECT_EQ(LocalSettingsCount(), 1u);

    m_server.Script("DELETE", kClientPath + "/datasources/{uri}", ScriptedResponse::Json(200, "{}"));
    client->RemoveDataSource(u"ds_sales");
    EXPECT_FALSE(client->GetCachedDataSources()->Contains(u"ds_sales"));
    // A missing credential is returned as an object with an empty user name and not as null, so
    // the result can be read without a check.
    EXPECT_TRUE(client->GetDataSourceCredentials(u"ds_sales")->GetUserName().empty());
    EXPECT_EQ(LocalSettingsCount(), 0u);
    // A URI that is neither cached nor saved locally must pass without an exception.
    client->RemoveDataSource(u"not-cached");
}

TEST_F(DataSyncClientTest, ConnectionFilePathIsKeptPerDataSource) {
    const auto client = MakeClient();
    SignIn(*client);
    EXPECT_EQ(client->GetDataSourceConnectionFilePath(u"ds_sales"), fs::path("/data/sales.tds"));
    // A second path for the same URI replaces the first, so the number of saved settings stays at
    // 1 and does not become 2.
    client->SetDataSourceConnectionFilePath(u"ds_sales", "/data/other.tds");
    EXPECT_EQ(client->GetDataSourceConnectionFilePath(u"ds_sales"), fs::path("/data/other.tds"));
    EXPECT_EQ(LocalSettingsCount(), 1u);
    EXPECT_EQ(m_server.RequestCount(), 0u) << "a local path needs no server";
}

TEST_F(DataSyncClientTest, FailedRefreshIsLoggedAndPostedAfterItsStart) {
    const auto client = MakeClient();
    SignIn(*client);
    client->Start();
    LogCapture log;
    EXPECT_TRUE(client->CanRefreshDataSource());
    EXPECT_THROW(client->RefreshDataSource(u"ds_sales", 1), DataSyncException);
    // The client has to be ready again after the failure; a refresh that left its busy state
    // behind would block later ones.
    EXPECT_TRUE(client->CanRefreshDataSource());
    bool logged = false;
    for (const LogCapture::Line& line : log.LinesAt(4))
        logged |=
            line.text.startsWith(u"The Data Source: ds_sales failed to refresh due to the following error: ");
    EXPECT_TRUE(logged);
    const auto received = m_handler->WaitForKind("failed:ds_sales", 1);
    const auto started = std::find(received.begin(), received.end(), "started:ds_sales");
    const auto failed = std::find(received.begin(), received.end(), "failed:ds_sales");
    // If no start had been recorded, find would return end(), which is not less than any position,
    // so this also fails when the start is missing.
    EXPECT_TRUE(started < failed);
    EXPECT_EQ(std::count(received.begin(), received.end(), "finished:ds_sales"), 0);
}

TEST_F(DataSyncClientTest, WebUrlOfTheDataSourcesFallsBackToThePlainAddress) {
    m_service.SetDataSourcesJson("agent1", kDataSources);
    const auto client = MakeClient();
    SignIn(*client);
    // No list has been downloaded yet, so there is no id to build the address from, and the error
    // names the requested URI.
    ExpectDataSyncError([&] { client->GetDataSourceWebUrl(u"ds_sales"); }, 7, 51, {u"ds_sales"});
    client->GetDataSources();

    LogCapture log;
    // The address carries the numeric id 42 from the downloaded list and not the URI ds_sales; the
    // site name comes from the login record.
    EXPECT_EQ(client->GetDataSourceWebUrl(u"ds_sales").toStdString(),
              m_server.BaseUrl() + "/#/site/marketing/datasources/42/localExtractRefreshes");
    EXPECT_EQ(client->GetDataSourcesWebUrl().toStdString(),
              m_server.BaseUrl() + "/#/site/marketing/datasources");
    // Stops the test here if nothing was logged, because front() on an empty list is undefined
    // behaviour.
    ASSERT_FALSE(log.LinesAt(3).empty());
    EXPECT_TRUE(log.LinesAt(3).front().text.startsWith(
        u"The trusted ticket URL failed to get calculated. Using the original URL instead. Error Message: "));
}

TEST_F(DataSyncClientTest, ErrorReportOfTheSignedInClientIsSentAndAFailureOnlyLogged) {
    const auto client = MakeClient();
    SignIn(*client);
    const ErrorInformation error(85, {u"ds", u"boom"}, u"f", u"f",
                                 boost::posix_time::second_clock::universal_time());
    client->ReportError(error);
    ASSERT_EQ(m_service.ErrorReports().size(), 1u);

    m_server.Script("PUT", kClientPath + "/error", ScriptedResponse::ServiceError(500, "X", "boom"));
    LogCapture log;
    // Has to return normally, since an exception would fail the test: a refused error report is
    // only logged, so that reporting one error does not raise another.
    client->ReportError(error);
    EXPECT_FALSE(log.LinesAt(3).empty());
}

TEST_F(DataSyncClientTest, NoSecretReachesTheLogOrAnyWrittenFile) {
    // Capturing starts before the client exists, so its construction, the logins and the logout
    // are all covered.
    LogCapture log;
    {
        const auto client = MakeClient();
        SignIn(*client);
        client->GetDataSources();
        client->LogoutClient();
        // Signs in again after the logout so that credentials are stored while the files are
        // searched; otherwise the search would run over an emptied vault and prove little.
        SignIn(*client);
    }
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_FALSE(line.text.contains(u"Pa55-w0rd-Unique")) << line.text.toStdString();
        EXPECT_FALSE(line.text.contains(u"Db-Pa55-Unique")) << line.text.toStdString();
    }
    // Covers the whole test directory, including the repository folder with the configuration file
    // that SetUp placed there.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_environment.Dir().Path())) {
        if (!e.is_regular_file())
            continue;
        std::ifstream f(e.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function named bytes.
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        for (const TString& secret : {TString(u"Pa55-w0rd-Unique"), TString(u"Db-Pa55-Unique")}) {
            // The same characters as TString holds them, two bytes each, so 14 characters become
            // 28 bytes. A file may contain either form, and a search for the narrow text alone
            // would miss this one.
            const std::string utf16(reinterpret_cast<const char*>(secret.data()), secret.size() * 2);
            EXPECT_EQ(bytes.find(secret.toStdString()), std::string::npos) << e.path();
            EXPECT_EQ(bytes.find(utf16), std::string::npos) << e.path();
        }
    }
}
