// The server connection against the HTTPS stand-in of the server API: sign-in, look-ups, definition
// download, extract download and publication, what each failure raises, and the request rules.

#include "platform/zyndoc/CrewbaseConnection.h"

#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyndoc/ArchiveFile.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/http/CrewbaseServerStandIn.h"
#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"
#include "support/http/TrustTestAuthority.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using standin::CrewbaseServerStandIn;

// Accepts what it is given.
class GivenCredentials : public CrewbaseAuthenticator {
public:
    // Hands back the same credentials object, so what Connect passes in is what the sign-in uses.
    RefCntPtr<CrewbaseCredentials> Authenticate(const CrewbaseAuthInfo&,
                                                const RefCntPtr<CrewbaseCredentials>& given, bool) override {
        return given;
    }
};

const char* kDefinition = "<datasource name='Orders'/>";

TString T(const std::string& text) {
    return TString::fromUtf8(text);
}

// Stream-buffer iterators copy the raw bytes without skipping white space; a file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small extract: a table of n rows and the _extract record.
void WriteExtract(const std::filesystem::path& path, int rows) {
    sqlite3* db = nullptr;
    // A fatal assertion returns from this helper only; the calling test records the failure but
    // runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql =
        "CREATE TABLE orders(id INTEGER); CREATE TABLE _extract(format_version, uri, refresh_time, "
        "refresh_type, key_column, high_water_mark); INSERT INTO _extract VALUES(1, 'ds', '', 'full', "
        "'', NULL);";
    // Ids run from 1 to rows, so 3 gives 1, 2 and 3, and 0 leaves the table empty.
    for (int i = 1; i <= rows; ++i)
        sql += "INSERT INTO orders VALUES(" + std::to_string(i) + ");";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class CrewbaseConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::TrustTestAuthority(m_dir.Path());
        m_api.AddUser("alice", "pw");
        m_api.AddSite("marketing");
        m_api.AddUser("bob", "pw2", "marketing");
        m_api.AddDataSource("ds_orders", "Orders", kDefinition);
        m_api.AddProject("p-sales", "Sales");
        // An identifier with slashes and dots, to test path encoding. It is also the only data
        // source placed in Sales, so look-ups by project can tell it from Orders.
        m_api.AddDataSource("ds/../x", "Odd", kDefinition, "p-sales");
    }

    CrewbaseConnectionRef Connect(const std::string& user = "alice", const std::string& password = "pw",
                                  const std::string& site = "") {
        // The last argument decides whether the connection registers itself as the singleton;
        // false keeps these connections out of it.
        auto connection =
            MakeRefCnt<CrewbaseConnection>(T(m_server.BaseUrl()), &m_authenticator, u"Veltara", false);
        // The sign-in information has to be fetched first, because DoUserLogin takes the object it
        // returns, switched here to password sign-in.
        const RefCntPtr<CrewbaseAuthInfo> info = connection->DoGetAuthInformation(nullptr, T(site));
        info->SetPasswordSignIn(1);
        connection->DoUserLogin(info, MakeRefCnt<CrewbaseCredentials>(T(user), T(password), T(site)), true);
        return connection;
    }

    // The messages of the failure the call raises, joined by line feeds.
    template <typename F> std::string FailureOf(F call) {
        // Catches only VeltaraException; another exception type leaves this helper and fails the
        // test. When nothing is thrown, the empty result makes the caller's comparison fail as
        // well.
        try {
            call();
        } catch (const VeltaraException& e) {
            return e.GetConcatenatedMessages().toStdString();
        }
        ADD_FAILURE() << "no failure";
        return {};
    }

    TempDir m_dir{"zyndoc"};
    // Depends on m_dir, so it has to be declared after it.
    ScopedEnv m_env{"XDG_DATA_HOME", (m_dir / "data").string()};
    AppConfigScope m_appConfig;
    GivenCredentials m_authenticator;
    standin::StandInHttpServer m_server{standin::TestCertificates::Get().serverByRoot};
    // Takes a reference to m_server, so it is declared after the server and destroyed before it.
    CrewbaseServerStandIn m_api{m_server, m_dir / "store"};
};

TEST_F(CrewbaseConnectionTest, SignsInFindsObjectsAndSignsOutWhenReleased) {
    {
        // Held in an inner scope: dropping the last reference signs out, which the session count
        // of 0 below confirms.
        const CrewbaseConnectionRef connection = Connect();
        EXPECT_TRUE(connection->IsSignedIn());
        EXPECT_EQ(m_api.ActiveSessions(), 1u);

        const RefCntPtr<CrewbaseDataSource> orders = connection->GetDataSource(u"ds_orders");
        ASSERT_TRUE(orders);
        EXPECT_EQ(orders->GetID(), TString(u"ds_orders"));
        EXPECT_EQ(orders->GetName(), TString(u"Orders"));
        // An unknown identifier gives null instead of raising a failure.
        EXPECT_FALSE(connection->GetDataSource(u"ds_missing"));

        const RefCntPtr<CrewbaseProject> byDefault = connection->GetDefaultProject(false, 0);
        EXPECT_EQ(byDefault->GetName(), TString(u"default"));
        const RefCntPtr<CrewbaseProject> sales = connection->GetProjectName(u"Sales");
        ASSERT_TRUE(sales);
        EXPECT_FALSE(connection->GetProjectName(u"Nope"));
        EXPECT_EQ(connection->GetDataSourceName(u"Odd", sales)->GetID(), TString(u"ds/../x"));
        // Orders exists, but in the default project, so a look-up limited to Sales must not find
        // it.
        EXPECT_FALSE(connection->GetDataSourceName(u"Orders", sales));
        EXPECT_EQ(connection->GetDataSourceName(u"Orders", byDefault)->GetID(), TString(u"ds_orders"));

        // The ticket is appended at the very end, after the fragment, and not in front of the #.
        EXPECT_EQ(connection->GetRedirectWithTrustedTicketUrl(u"https://x.test/#/a").toStdString(),
                  "https://x.test/#/a?ticket=T1");
    }
    EXPECT_EQ(m_api.ActiveSessions(), 0u);
    for (const auto& request : m_server.Requests()) {
        // These two paths are requested before a token exists, so they are exempt; every other
        // request has to carry one. A result of 0 from rfind with position 0 means the header
        // starts with the prefix.
        if (request.path != CrewbaseServerStandIn::Path({"auth"}) &&
            request.path != CrewbaseServerStandIn::Path({"auth", "signin"})) {
            EXPECT_EQ(request.Header("Authorization").rfind("Bearer token-", 0), 0u) << request.target;
        }
    }
}

TEST_F(CrewbaseConnectionTest, SignsInToANamedSite) {
    EXPECT_TRUE(Connect("bob", "pw2", "marketing")->IsSignedIn());
    // The same user and password work for marketing, so the failure comes from the site name
    // alone.
    EXPECT_NE(FailureOf([&] { Connect("bob", "pw2", "nowhere"); }).find("The site nowhere does not exist."),
              std::string::npos);
}

TEST_F(CrewbaseConnectionTest, WrongCredentialsRaiseTheServersText) {
    const std::string failure = FailureOf([&] { Connect("alice", "wrong"); });
    // The first line is the client's own text with the HTTP status, the second the text sent by
    // the server.
    EXPECT_EQ(failure,
              "The Crewbase server refused to sign in (HTTP 401).\nThe user name or password is not valid.");
    EXPECT_EQ(m_api.ActiveSessions(), 0u);
}

TEST_F(CrewbaseConnectionTest, SegmentsAreEncodedSoNoIdentifierClimbsInThePath) {
    const CrewbaseConnectionRef connection = Connect();
    // As a whole segment, .. goes out as %2e%2e. In ds/../x only the slashes are encoded, giving
    // ds%2f..%2fx: that is already one segment, so its dots cannot climb.
    EXPECT_FALSE(connection->GetDataSource(u".."));
    EXPECT_EQ(connection->GetDataSource(u"ds/../x")->GetName(), TString(u"Odd"));
    std::vector<std::string> targets;
    for (const auto& request : m_server.Requests())
        targets.push_back(request.target);
    // Compares the targets as the server received them, still encoded; a look-up result alone
    // would not show the encoding.
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/serverapi/1.0/datasources/by-uri/%2e%2e"),
              targets.end());
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/serverapi/1.0/datasources/by-uri/ds%2f..%2fx"),
              targets.end());
}

TEST_F(CrewbaseConnectionTest, DownloadsTheDefinitionAndPublishesExtracts) {
    const CrewbaseConnectionRef connection = Connect();
    const std::string archive = (m_dir / "definition.zip").string();
    EXPECT_EQ(connection->GetDataSourceVDZNoExtract(u"ds_orders", T(archive)).toStdString(), archive);
    // The definition arrives packed in an archive. The object must stay alive while the document
    // is read, because its folder is removed with it.
    const std::unique_ptr<ArchiveFile> opened = OpenArchiveDatasource(T(archive), 3);
    EXPECT_EQ(ReadFile(opened->GetDocumentPath()), kDefinition);

    // Nothing has been published for this data source yet, and that is reported as false, not
    // raised.
    EXPECT_FALSE(connection->DownloadExtract(u"ds_orders", TPath(T((m_dir / "none.sqlite").string()))));

    WriteExtract(m_dir / "full.sqlite", 3);
    // The result counts the three rows of orders; the single row in _extract is not included.
    EXPECT_EQ(connection->PublishExtract(u"ds_orders", TPath(T((m_dir / "full.sqlite").string())), u"full"),
              3);
    const std::filesystem::path back = m_dir / "back.sqlite";
    EXPECT_TRUE(connection->DownloadExtract(u"ds_orders", TPath(T(back.string()))));
    // The extract must come back byte for byte, not merely with the same rows.
    EXPECT_EQ(ReadFile(back), ReadFile(m_dir / "full.sqlite"));
    ASSERT_EQ(m_api.Publications().size(), 1u);
    EXPECT_EQ(m_api.Publications()[0].refreshType, "full");
}

TEST_F(CrewbaseConnectionTest, RefusedStepsRaiseWithTheServersText) {
    // Signed in before the refusals are set up, so each failure belongs to the step under test and
    // not to the sign-in.
    const CrewbaseConnectionRef connection = Connect();
    WriteExtract(m_dir / "full.sqlite", 1);
    m_api.DenyPublication();
    const std::string denied = FailureOf([&] {
        connection->PublishExtract(u"ds_orders", TPath(T((m_dir / "full.sqlite").string())), u"full");
    });
    EXPECT_NE(denied.find("Not enough permissions"), std::string::npos) << denied;
    // A refused publication must leave no extract behind on the server.
    EXPECT_FALSE(m_api.StoredExtract("ds_orders"));

    // The given text becomes the second message, below the client's line that names the refused
    // step and the status.
    m_api.FailStep(CrewbaseServerStandIn::Step::Content, 500, "disk full");
    EXPECT_EQ(FailureOf([&] {
                  connection->GetDataSourceVDZNoExtract(u"ds_orders", T((m_dir / "d.zip").string()));
              }),
              "The Crewbase server refused to hand out the data source's definition (HTTP 500).\ndisk full");
}

TEST_F(CrewbaseConnectionTest, PlainHttpGoesOnlyToThisMachineAndUntrustedServersAreRefused) {
    // Constructing the connection raises nothing; the refusal comes with the first request.
    CrewbaseConnection remote(u"http://example.test", &m_authenticator, u"Veltara", false);
    EXPECT_NE(
        FailureOf([&] { remote.DoGetAuthInformation(nullptr, {}); }).find("The request to the server failed"),
        std::string::npos);

    standin::StandInHttpServer plain;
    CrewbaseServerStandIn api(plain, m_dir / "plainstore");
    CrewbaseConnection loopback(T(plain.BaseUrl()), &m_authenticator, u"Veltara", false);
    EXPECT_EQ(loopback.DoGetAuthInformation(nullptr, {})->GetMethods().size(), 1u);

    // Differs from the fixture's server in its certificate, issued through an intermediate instead
    // of directly by the root.
    standin::StandInHttpServer untrusted{standin::TestCertificates::Get().serverByIntermediate};
    CrewbaseServerStandIn untrustedApi(untrusted, m_dir / "untrustedstore");
    CrewbaseConnection refused(T(untrusted.BaseUrl()), &m_authenticator, u"Veltara", false);
    EXPECT_NE(FailureOf([&] {
                  refused.DoGetAuthInformation(nullptr, {});
              }).find("The request to the server failed"),
              std::string::npos);
    // Zero requests shows that the connection was dropped before any HTTP data reached the server.
    EXPECT_EQ(untrusted.RequestCount(), 0u);
}

TEST_F(CrewbaseConnectionTest, IsTheSingletonWhileItLivesWhenRegistered) {
    EXPECT_EQ(CrewbaseConnection::GetSingleton(), nullptr);
    {
        // Registered by the final true; the inner scope ends its life, after which GetSingleton()
        // must give null again and not a dangling pointer.
        CrewbaseConnection current(T(m_server.BaseUrl()), &m_authenticator, u"Veltara", true);
        EXPECT_EQ(CrewbaseConnection::GetSingleton(), &current);
    }
    EXPECT_EQ(CrewbaseConnection::GetSingleton(), nullptr);
}

} // namespace
