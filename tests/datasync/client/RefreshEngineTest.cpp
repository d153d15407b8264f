// The refresh engine against the HTTPS stand-in of the server API, with a test connector registered
// under the PostgreSQL class (a SQLite file as its database, refusing wrong passwords as a server
// would): each server operation, the extract refresh and what each failure raises.

#include "datasync/client/RefreshEngine.h"

#include "ClientTestSupport.h"
#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/DataSourceRefreshError.h"
#include "datasync/client/RefreshErrorType.h"
#include "datasync/client/SecureTString.h"
#include "datasync/client/ServiceConnectionSettings.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataEngineProtocol.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/RegisterDataSources.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/testing/SQLiteTestConnector.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/http/CrewbaseServerStandIn.h"
#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"
#include "support/http/TrustTestAuthority.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace DataSync;
using standin::CrewbaseServerStandIn;

// The one password the connector accepts. Tests pass it as a credential, and the ds_embedded
// definition carries it.
constexpr const char16_t* kDatabasePassword = u"Db-Pw";

// Refuses a wrong password (type 0) and a server named "down" (type 3), as a database would.
ProtocolRef CreateProtocol(const ConnectionAttributes& attrs) {
    // Tested before the password, so a server that is down gives a connection failure even when
    // the password is right.
    if (LookupString(attrs, TString(DataConnection::attrServer)) == TString(u"down"))
        throw DataSourceException(u"could not connect to server", DataSourceExceptionType::UnableToConnect);
    if (LookupString(attrs, TString(DataConnection::attrPassword)) != TString(kDatabasePassword))
        throw DataSourceException(u"password authentication failed",
                                  DataSourceExceptionType::IncorrectPassword);
    return CreateSQLiteTestProtocol(attrs);
}

// Supplies the connection half of the test connector; the protocol half is registered separately
// in SetUp under the same class.
class Registrar : public RegisterDataSources {
protected:
    void RegisterPlatform() override {
        RegisterConnectionImpl(TString(PostgreSQLConstants::valueClassAttr), &CreateSQLiteTestConnection,
                               nullptr, nullptr);
    }
};

// Used for both kinds of login in these tests: the server sign-in kept in the client record, and
// the database credentials passed with each call.
std::unique_ptr<ClientLoginInformation> Login(TString user, TString password) {
    return MakeClientLoginInformation(NewSecureTString(user), NewSecureTString(password));
}

class RefreshEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::TrustTestAuthority(m_dir.Path());
        // Registrations are process-wide, so whatever an earlier test left is dropped before the
        // connector is registered.
        Protocol::ResetForTests();
        RegisterDataSources::ResetForTests();
        Registrar().RegisterAll();
        // The class has to be the one that Definition writes into its connection element, or the
        // engine would not reach CreateProtocol.
        Protocol::RegisterProtocol(TString(PostgreSQLConstants::valueClassAttr), &CreateProtocol, nullptr,
                                   nullptr, nullptr);

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir / "shop.sqlite").c_str(), &db), SQLITE_OK);
        // Two rows, which is the count a full refresh must return.
        sqlite3_exec(
            db, "CREATE TABLE orders(id INTEGER, item TEXT); INSERT INTO orders VALUES(1, 'a'), (2, 'b');",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);

        m_api.AddSite("marketing");
        m_api.AddUser("alice", "pw", "marketing");
        m_api.AddProject("p-sales", "Sales");
        // Each data source stands for one case. ds_orders has a user but no password, ds_embedded
        // holds both, and ds_down names the unreachable server. ds_files has a directory and a
        // file name and is the only one in the Sales project, ds_bare has a file name alone, and
        // ds_sspi sets the authentication.
        m_api.AddDataSource("ds_orders", "Orders", Definition("username='reader'"));
        m_api.AddDataSource(
            "ds_embedded", "Embedded",
            Definition("username='reader' password='" + TString(kDatabasePassword).toStdString() + "'"));
        m_api.AddDataSource("ds_down", "Down", Definition("server='down'"));
        m_api.AddDataSource("ds_files", "Files", Definition("directory='/data/in' filename='orders.csv'"),
                            "p-sales");
        m_api.AddDataSource("ds_bare", "Bare", Definition("filename='orders.csv'"));
        m_api.AddDataSource("ds_sspi", "Sspi", Definition("authentication='SSPI'"));

        m_settings->SetServiceUrl(TString::fromUtf8(m_server.BaseUrl()));
        m_record->SetClientName(u"agent1");
        m_record->SetSiteUri(u"marketing");
        // This login is for the server API. The database password is never taken from the record
        // but comes with each call.
        m_record->SetLoginInformation(Login(u"alice", u"pw"));
    }

    void TearDown() override {
        // The validators are static and would outlive the fixture, as would the registrations
        // reset below.
        ValidatingConnector::sConnectionValidators.clear();
        Protocol::ResetForTests();
        RegisterDataSources::ResetForTests();
    }

    // Builds a data source document around the SQLite file. The given attributes are inserted as
    // they are into the connection element, so a case can add a user, password, server or path.
    // The extract's key is the id column, which incremental refreshes depend on.
    std::string Definition(const std::string& attributes) const {
        return "<datasource name='Orders'><connection class='postgres' dbname='" +
               (m_dir / "shop.sqlite").string() + "' " + attributes +
               "><relation name='orders' type='table' table='[orders]'/></connection>"
               "<extract incremental-key='id'/></datasource>";
    }

    // Builds a new engine from the current settings and record, so a login changed within a test
    // applies to the next call.
    RefreshEngine Engine() const { return RefreshEngine(m_settings, m_record); }

    // The user is left empty so that the definition's own user stays in force; only the password
    // is supplied. The result is the number of rows.
    std::int64_t Refresh(const TString& uri, const TString& password, int type = 0) {
        return Engine().Refresh(uri, {}, *Login(u"", password), type);
    }

    TempDir m_dir{"zynengine"};
    TempDir m_tmp{"zynenginetmp"};
    ScopedEnv m_env{"XDG_DATA_HOME", (m_dir / "data").string()};
    AppConfigScope m_appConfig;
    standin::StandInHttpServer m_server{standin::TestCertificates::Get().serverByRoot};
    CrewbaseServerStandIn m_api{m_server, m_dir / "store"};
    std::shared_ptr<ServiceConnectionSettings> m_settings = std::make_shared<ServiceConnectionSettings>();
    std::shared_ptr<ClientSettings> m_record = std::make_shared<ClientSettings>();
    // Declared last, so both temporary directories already exist when TMPDIR changes. From then
    // on, temporary files of the engine land in m_tmp, where the tests can see leftovers.
    ScopedEnv m_tmpEnv{"TMPDIR", m_tmp.Path().string()};
};

TEST_F(RefreshEngineTest, RefreshesWithTheSavedCredentialsAndLeavesNothingBehind) {
    EXPECT_EQ(Refresh(u"ds_orders", kDatabasePassword), 2);
    ASSERT_EQ(m_api.Publications().size(), 1u);
    EXPECT_EQ(m_api.Publications()[0].refreshType, "full");
    // The sign-in uses alice from the record, not the database user "reader", and happens once.
    EXPECT_EQ(m_api.SignInUsers(), std::vector<std::string>{"alice"});
    // No session remains open, so the engine has signed out after publishing.
    EXPECT_EQ(m_api.ActiveSessions(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(m_tmp.Path()));
    // Any type but 0 asks for an incremental refresh; no new rows.
    EXPECT_EQ(Refresh(u"ds_orders", kDatabasePassword, 7), 0);
    EXPECT_EQ(m_api.Publications().back().refreshType, "incremental");
}

TEST_F(RefreshEngineTest, AFailedRefreshCarriesTheReportOfThePlatformsType) {
    // code is the number expected inside the attached report, type the value the exception itself
    // must give. A connector failure of type 3, for example, has to appear as ConnectionFailure.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        TString uri;
        const char16_t* password;
        std::int32_t code;
        RefreshErrorType type;
    };
    // The first two cases fail at the database, with types 0 and 3 from CreateProtocol. The last
    // two get past it, because their password is right, and fail at the server as arranged: a
    // denied publication gives 19, a failed content step gives 4, which maps to Unknown.
    const std::vector<Case> cases{
        {"wrong password", [] {},                                                                              u"ds_orders",   u"wrong",          0,  RefreshErrorType::IncorrectPassword},
        {"database down",  [] {},                                                                              u"ds_down",     kDatabasePassword, 3,  RefreshErrorType::ConnectionFailure},
        {"denied",         [this] { m_api.DenyPublication(); },                                                u"ds_embedded", kDatabasePassword, 19,
         RefreshErrorType::InsufficientPermissions                                                                                                                                       },
        {"server failure", [this] { m_api.FailStep(CrewbaseServerStandIn::Step::Content, 500, "disk full"); },
         u"ds_embedded",                                                                                                       kDatabasePassword, 4,  RefreshErrorType::Unknown          },
    };
    for (const Case& c : cases) {
        c.arrange();
        try {
            Refresh(c.uri, c.password);
            ADD_FAILURE() << c.name;
        } catch (const DataSourceRefreshException& e) {
            EXPECT_EQ(e.GetCategory(), 14) << c.name;
            // A backward search from position 0 finds the text only at the start, so this checks
            // the prefix and leaves the cause after it open.
            EXPECT_EQ(
                e.GetText().toStdString().rfind("Failed to refresh data source: " + c.uri.toStdString() +
                                                    " due to the following error: ",
                                                0),
                0u)
                << e.GetText().toStdString();
            EXPECT_EQ(e.GetErrorType(), static_cast<std::int32_t>(c.type)) << c.name;
            // Stops the test here when there is no report, since the next lines dereference it.
            ASSERT_TRUE(e.GetRefreshError()) << c.name;
            EXPECT_EQ(e.GetRefreshError()->GetErrorType(), c.code) << c.name;
            EXPECT_EQ(e.GetRefreshError()->GetDataSourceUri(), c.uri);
            // The report gives the display name beside the URI: "Down" for ds_down.
            EXPECT_EQ(e.GetRefreshError()->GetDataSourceName().toStdString(),
                      c.name == std::string("database down") ? "Down"
                      : c.uri == TString(u"ds_orders")       ? "Orders"
                                                             : "Embedded");
        }
        m_api.ClearFailures();
        EXPECT_TRUE(m_api.Publications().empty()) << c.name;
        EXPECT_TRUE(std::filesystem::is_empty(m_tmp.Path())) << c.name;
    }
}

TEST_F(RefreshEngineTest, AnUnknownUriAndAFailedSignInRaiseWithoutAReport) {
    ExpectDataSyncError([&] { Refresh(u"ds_missing", kDatabasePassword); }, 0, 91, {u"ds_missing"});
    // Only the server sign-in is made wrong. The database password stays right, so the failure can
    // come only from the server.
    m_record->SetLoginInformation(Login(u"alice", u"wrong"));
    try {
        Refresh(u"ds_orders", kDatabasePassword);
        ADD_FAILURE();
    } catch (const DataSourceRefreshException&) {
        ADD_FAILURE() << "a failed sign-in is no refresh failure";
    } catch (const DataSyncException& e) {
        EXPECT_EQ(e.GetCategory(), 11);
        // The engine puts its own sentence before the underlying error and keeps that error's
        // text, so both parts are looked for.
        EXPECT_NE(
            e.GetText().toStdString().find("Failed to create the Crewbase connection due to the following "
                                           "error: VeltaraException: The Crewbase server refused to sign in"),
            std::string::npos)
            << e.GetText().toStdString();
    }
}

TEST_F(RefreshEngineTest, TestConnectionAnswersForTheCredentialsAndRaisesForOtherFailures) {
    EXPECT_TRUE(Engine().TestConnection(u"ds_orders", *Login(u"reader", kDatabasePassword)));
    // A wrong password is an answer, false, while an unreachable server below is raised as an
    // exception.
    EXPECT_FALSE(Engine().TestConnection(u"ds_orders", *Login(u"reader", u"wrong")));
    // Empty credentials leave the definition's own.
    EXPECT_TRUE(Engine().TestConnection(u"ds_embedded", *Login(u"", u"")));
    // ds_orders has no password of its own, so with empty credentials the connector refuses and
    // the answer is false.
    EXPECT_FALSE(Engine().TestConnection(u"ds_orders", *Login(u"", u"")));
    try {
        Engine().TestConnection(u"ds_down", *Login(u"reader", kDatabasePassword));
        ADD_FAILURE();
    } catch (const DataSourceConnectionException& e) {
        // A failed connection test has category 8, where a failed refresh has 14.
        EXPECT_EQ(e.GetCategory(), 8);
        EXPECT_NE(e.GetText().toStdString().find("ds_down"), std::string::npos) << e.GetText().toStdString();
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_tmp.Path()));
}

TEST_F(RefreshEngineTest, ReadsTheDefinitionsFilePathAndAuthentication) {
    // Directory and file name are joined. Without a directory the file name stands alone, and a
    // definition with neither gives an empty path instead of an error.
    EXPECT_EQ(Engine().GetConnectionFilePath(u"ds_files"), std::filesystem::path("/data/in/orders.csv"));
    EXPECT_EQ(Engine().GetConnectionFilePath(u"ds_bare"), std::filesystem::path("orders.csv"));
    EXPECT_EQ(Engine().GetConnectionFilePath(u"ds_orders"), std::filesystem::path());
    EXPECT_TRUE(Engine().IsUsingWindowsAuthentication(u"ds_sspi"));
    EXPECT_FALSE(Engine().IsUsingWindowsAuthentication(u"ds_orders"));
    ExpectDataSyncError([&] { Engine().GetConnectionFilePath(u"ds_missing"); }, 0, 91, {u"ds_missing"});

    // This archive can be read, but its document has a workbook element where a datasource is
    // expected, which has an error of its own, 115.
    m_api.SetRawArchive("ds_bare", CrewbaseServerStandIn::MakeArchive({
                                       {"datasource.xml", "<workbook/>"}
    }));
    ExpectDataSyncError([&] { Engine().GetConnectionFilePath(u"ds_bare"); }, 0, 115);
    // These bytes are no archive at all, so the failure comes from reading it and is wrapped in a
    // sentence that names the data source.
    m_api.SetRawArchive("ds_bare", "damaged");
    try {
        Engine().GetConnectionFilePath(u"ds_bare");
        ADD_FAILURE();
    } catch (const DataSyncException& e) {
        EXPECT_EQ(
            e.GetText().toStdString().rfind(
                "Failed to retrieve the file path of data source: ds_bare due to the following error: ", 0),
            0u)
            << e.GetText().toStdString();
    }
    // The failed reads, too, must leave no downloaded files behind.
    EXPECT_TRUE(std::filesystem::is_empty(m_tmp.Path()));
}

TEST_F(RefreshEngineTest, FindsUrisByNameAndProjectAndGetsTrustedTickets) {
    // ds_orders was added without a project, and both an empty project name and "default" find it.
    EXPECT_EQ(Engine().GetDataSourceUri(u"Orders", u""), TString(u"ds_orders"));
    EXPECT_EQ(Engine().GetDataSourceUri(u"Orders", u"default"), TString(u"ds_orders"));
    EXPECT_EQ(Engine().GetDataSourceUri(u"Files", u"Sales"), TString(u"ds_files"));
    // The project exists but does not hold the data source, which gives 92 with both names. A
    // project that does not exist gives 94 and names only the project.
    ExpectDataSyncError([&] { Engine().GetDataSourceUri(u"Files", u"default"); }, 0, 92,
                        {u"Files", u"default"});
    ExpectDataSyncError([&] { Engine().GetDataSourceUri(u"Files", u"Nowhere"); }, 0, 94, {u"Nowhere"});

    // The ticket is appended to the end of the whole URL, here after the fragment.
    EXPECT_EQ(Engine().GetTrustedTicketUrl(u"https://x.test/#/datasources"),
              TString(u"https://x.test/#/datasources?ticket=T1"));
    // A refusal by the server is raised with the requested URL in the message, so the caller can
    // tell which link failed.
    m_api.FailStep(CrewbaseServerStandIn::Step::TrustedTicket, 403, "no tickets");
    try {
        Engine().GetTrustedTicketUrl(u"https://x.test/");
        ADD_FAILURE();
    } catch (const DataSyncException& e) {
        EXPECT_EQ(
            e.GetText().toStdString().rfind(
                "Failed to get the trusted ticket for url: https://x.test/ due to the following error: ", 0),
            0u);
    }
}

} // namespace
