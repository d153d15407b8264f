// The data-source commands that name a data source, run in this process against the stand-in of the
// service, with a client whose only stand-in part is the server's look-up of a URI by name (the
// program has no server connection yet): what each prints, and what it changes.

#include "datasync/cli/DeleteDataSourceCredentialsCommand.h"
#include "datasync/cli/GetDataSourceWebUrlCommand.h"
#include "datasync/cli/RemoveDataSourceCommand.h"
#include "datasync/cli/SetDataSourceConnectionFilePathCommand.h"
#include "datasync/cli/SetDataSourceCredentialsCommand.h"
#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/DataSourceCollection.h"
#include "datasync/client/DataSyncClient.h"
#include "datasync/client/DataSyncConfiguration.h"
#include "datasync/client/IDataSyncNotificationHandler.h"
#include "datasync/client/SecureTString.h"
#include "datasync/client/ServiceConnectionSettings.h"
#include "datasync/common/DataSyncException.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/http/RemoteAgentStandIn.h"
#include "support/http/StandInHttpServer.h"

#include <functional>
#include <gtest/gtest.h>

namespace DataSyncTests {
namespace {

using namespace DataSync;

std::unique_ptr<ClientLoginInformation> Login(const char16_t* user, const char16_t* password) {
    return MakeClientLoginInformation(NewSecureTString(TString(user)), NewSecureTString(TString(password)));
}

// Fills the constructor argument of the client; the commands tested here need nothing started or
// stopped, so both calls do nothing.
class NoStartable : public IStartable {
public:
    void Start() override {}
    void Stop() override {}
};

// Answers the server's look-up of a URI from the downloaded data sources.
class NameResolvingClient : public DataSyncClient {
public:
    using DataSyncClient::DataSyncClient;
    // The name has to match exactly, and only the project "default" is known, the one the commands
    // work with when no --project is given. An unknown name throws, so no caller goes on with an
    // empty URI.
    TString GetDataSourceUri(const TString& name, const TString& project) override {
        for (const auto& dataSource : GetDataSources()->GetDataSources())
            if (dataSource->GetName() == name && project == TString(u"default"))
                return dataSource->GetUri();
        throw DataSyncException(0, u"unknown data source");
    }
};

// Derives from the command under test, so parameters, validation and execution are the real ones
// and only the creation of the client is replaced.
template <typename C> class WithClient : public C {
public:
    explicit WithClient(std::function<std::shared_ptr<DataSyncClient>()> make) : m_make(std::move(make)) {}

protected:
    // Calls the function each time, so each request gets whatever client the function makes then
    // and none is kept here.
    std::shared_ptr<DataSyncClient> CreateDataSyncClient() const override { return m_make(); }

private:
    std::function<std::shared_ptr<DataSyncClient>()> m_make;
};

class DataSourceCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that the configuration is loaded from and saved to the private folder.
        m_appConfig->SetUserRepositoryDir(TString::fromUtf8((m_dir / "repo").string()));
        const auto configuration = DataSyncConfiguration::LoadOrCreate();
        configuration->GetServiceConnectionSettings()->SetServiceUrl(TString::fromUtf8(m_server.BaseUrl()));
        // The address has to be saved, since MakeClient loads the configuration again and would
        // not see a change made only to this object.
        configuration->Save();
        // The two identifiers serve different ends: ds_sales is the key of the local settings and
        // of the deletion on the service, while 42 goes into the web URL.
        m_service.SetDataSourcesJson(
            "agent1", R"({"datasources": [{"datasourceName": "Sales", "datasourceUri": "ds_sales",
                                            "unifiedDatasourceId": 42}]})");
        auto settings = std::make_unique<ClientSettings>();
        settings->SetClientName(u"agent1");
        settings->SetLoginInformation(Login(u"alice", u"pw"));
        // This client is dropped right after the login. The commands use new ones and depend on
        // what the login has stored.
        MakeClient()->LoginClient(*settings);
    }

    // Each call loads the configuration anew, so a check made through a new client sees what a
    // command has stored and not what it merely held in memory.
    std::shared_ptr<DataSyncClient> MakeClient() const {
        return std::make_shared<NameResolvingClient>(DataSyncConfiguration::LoadOrCreate(),
                                                     std::make_shared<IDataSyncNotificationHandler>(),
                                                     std::make_shared<NoStartable>());
    }

    // Sets the parameters, validates and executes; gives what the command wrote.
    template <typename C>
    std::string Execute(const std::vector<std::pair<const char16_t*, const char16_t*>>& parameters) {
        WithClient<C> command([this] { return MakeClient(); });
        // Takes the same steps as a command line: set the parameters, validate, execute.
        // Validation runs before the capture starts, so an exception there leaves nothing to undo.
        for (const auto& [name, value] : parameters)
            EXPECT_TRUE(command.TrySetParameter(name, value)) << TString(name).toStdString();
        command.Validate();
        ::testing::internal::CaptureStdout();
        // GoogleTest allows one capture of standard output at a time. If Execute throws, the
        // capture has to be ended before the exception goes on, or the next one would abort the
        // test program.
        try {
            command.Execute();
        } catch (...) {
            ::testing::internal::GetCapturedStdout();
            throw;
        }
        return ::testing::internal::GetCapturedStdout();
    }

    // The order of these members matters: the paths below come from m_dir, the variables are set
    // before m_appConfig is made, and m_service needs m_server. They are destroyed in reverse, so
    // the folder goes last.
    TempDir m_dir{"zyndscmd"};
    ScopedEnv m_dataEnv{"XDG_DATA_HOME", (m_dir / "data").string()};
    ScopedEnv m_configEnv{"XDG_CONFIG_HOME", (m_dir / "config").string()};
    AppConfigScope m_appConfig;
    standin::StandInHttpServer m_server;
    standin::RemoteAgentStandIn m_service{m_server};
};

} // namespace

// The commands build on each other: all of them run on the same stored state, and the removal at
// the end has to clear what the earlier ones left.
TEST_F(DataSourceCommandTest, EachCommandReportsItsResultAndKeepsTheLocalInformation) {
    EXPECT_EQ(Execute<SetDataSourceCredentialsCommand>({
                  {u"--dataSource", u"Sales"},
                  {u"--user",       u"db"   },
                  {u"--password",   u"Db-pw"}
    }),
              "The credentials for data source Sales, in project default were set successfully.\n");
    // The command was given the name Sales, but the credentials are kept under the URI, so they
    // are looked up by ds_sales.
    auto saved = MakeClient()->GetDataSourceCredentials(u"ds_sales");
    EXPECT_EQ(saved->GetUserName(), TString(u"db"));
    EXPECT_EQ(saved->GetUserPassword(), TString(u"Db-pw"));

    EXPECT_EQ(Execute<SetDataSourceConnectionFilePathCommand>({
                  {u"--dataSource",         u"Sales"          },
                  {u"--connectionFilePath", u"/data/sales.tds"}
    }),
              "The connection file path of data source Sales, in project default was set successfully.")
        << "this result alone has no line end";
    EXPECT_EQ(MakeClient()->GetDataSourceConnectionFilePath(u"ds_sales"),
              std::filesystem::path("/data/sales.tds"));

    // 42 is the unifiedDatasourceId given in SetUp, not a part of the URI.
    EXPECT_EQ(Execute<GetDataSourceWebUrlCommand>({
                  {u"--dataSource", u"Sales"}
    }),
              "WEB URL: " + m_server.BaseUrl() + "/#/datasources/42/localExtractRefreshes\n");

    EXPECT_EQ(Execute<DeleteDataSourceCredentialsCommand>({
                  {u"--dataSource", u"Sales"}
    }),
              "The credentials for data source Sales in project default were deleted successfully.\n");
    // After the deletion the look-up still gives an object, and its empty user name is the sign
    // that nothing is stored.
    EXPECT_TRUE(MakeClient()->GetDataSourceCredentials(u"ds_sales")->GetUserName().empty());

    // Stores credentials again, as the command above has just deleted them and the removal would
    // otherwise have none to clear.
    Execute<SetDataSourceCredentialsCommand>({
        {u"--dataSource", u"Sales"},
        {u"--user",       u"db"   },
        {u"--password",   u"x"    }
    });
    EXPECT_EQ(Execute<RemoveDataSourceCommand>({
                  {u"--dataSource", u"Sales"}
    }),
              "The data source Sales in project default was removed successfully.\n");
    // The service is asked exactly once, by URI; the deletion of the credentials before must not
    // have reached it.
    EXPECT_EQ(m_service.DeletedDataSources(), std::vector<std::string>{"ds_sales"});
    EXPECT_TRUE(MakeClient()->GetDataSourceCredentials(u"ds_sales")->GetUserName().empty());
    // The connection file path set earlier was part of these settings, so an empty map shows that
    // the whole entry is gone and not just its credentials.
    EXPECT_EQ(DataSyncConfiguration::LoadOrCreate()
                  ->GetDataSourceRefreshSettings()
                  ->GetDataSourceSettingsMap()
                  ->size(),
              0u);
}

TEST_F(DataSourceCommandTest, EmptyConnectionFilePathIsStillSet) {
    // Leaving out --connectionFilePath passes validation and stores an empty path, with the same
    // message as a real one.
    EXPECT_EQ(Execute<SetDataSourceConnectionFilePathCommand>({
                  {u"--dataSource", u"Sales"}
    }),
              "The connection file path of data source Sales, in project default was set successfully.");
    const auto map =
        DataSyncConfiguration::LoadOrCreate()->GetDataSourceRefreshSettings()->GetDataSourceSettingsMap();
    // The entry has to exist, with an empty path in it; the assertion stops the test before at()
    // would throw for a missing key.
    ASSERT_EQ(map->count(u"ds_sales"), 1u);
    EXPECT_TRUE(map->at(u"ds_sales")->GetConnectionFilePath().empty());
}

} // namespace DataSyncTests
