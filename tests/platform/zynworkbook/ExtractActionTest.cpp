// The extract refresh of a published data source, end to end in the platform: a SQLite database as the
// data source's own database (a test class registered like any connector), the HTTPS stand-in of the
// server API holding the definition and the extracts. Full and incremental refreshes, the validators,
// and failures that publish nothing and leave no temporary file.

#include "platform/zynworkbook/ExtractAction.h"

#include "platform/zyncore/CancelMgr.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyndata/DataEngineProtocol.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/DataSourceParser.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/RegisterDataSources.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/testing/SQLiteTestConnector.h"
#include "platform/zyndoc/WorkbookUtils.h"
#include "platform/zynui/NoDlgCrewbaseAuthenticator.h"
#include "platform/zynworkbook/SimpleWorkbookEditorProvider.h"
#include "support/ScopedEnv.h"
#include "support/SqliteColumn.h"
#include "support/TempDir.h"
#include "support/http/CrewbaseServerStandIn.h"
#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"
#include "support/http/TrustTestAuthority.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using standin::CrewbaseServerStandIn;

// This name ties the parts together: the connector and protocol are registered under it, the
// definition's connection names it as its class, and the validator is looked up by it.
constexpr const char16_t* kClass = u"testsqlite";

// Overrides the platform hook so that the SQLite test connector is what gets registered there,
// with the same RegisterAll call that other registrars use.
class TestRegistrar : public RegisterDataSources {
protected:
    void RegisterPlatform() override {
        RegisterConnectionImpl(kClass, &CreateSQLiteTestConnection, nullptr, nullptr);
    }
};

// A connection validator that points the data source at another database file, as the sync client's
// validators put local credentials and paths into a connection.
TString s_replacementDatabase;
// Validators are registered as plain functions and cannot carry state, so the replacement path and
// this call count are file-level variables. SetUp resets both for each test.
int s_validatorCalls = 0;
// An empty replacement path leaves the database as it was. The edited attributes must be put into
// the root connection before the parser refreshes the data source, because the refreshed object is
// what the caller receives and goes on to use.
RefCntPtr<DataSource> RedirectingValidator(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                           RefCntPtr<DataSource> dataSource,
                                           ValidatingConnector::Authenticator&) {
    ++s_validatorCalls;
    if (!s_replacementDatabase.isEmpty())
        attrs[TString(DataConnection::attrDatabase)] = s_replacementDatabase;
    dataSource->SetModified(true);
    dataSource->GetMutableRootConnection()->UpdateConnectionInfo(attrs);
    const auto provider = MakeRefCnt<SimpleWorkbookEditorProvider>(editor);
    return DataSourceParser::Refresh(provider.get(), dataSource, nullptr, false, {}, 0);
}

// Opens and closes its own connection for each call. The error text is copied before it is freed,
// and the database is closed before the result is asserted, because a failing ASSERT returns at
// once. Such a failure ends this helper but not the test that called it.
void Sql(const std::filesystem::path& path, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error);
    const std::string text = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Both ends are included. For i = 3 the statement inserts 3, 'item 3' and 4.500000, so the item
// text and the amount can be derived from the id.
std::string InsertRows(int first, int last) {
    std::string sql;
    for (int i = first; i <= last; ++i)
        sql += "INSERT INTO orders VALUES(" + std::to_string(i) + ", 'item " + std::to_string(i) + "', " +
               std::to_string(i * 1.5) + ");";
    return sql;
}

// The order of the members matters. The directories come first because later members build paths
// in them, the server precedes the API that is attached to it, and the authenticator precedes the
// connection that receives its address. Destruction runs the other way, so the connection goes
// before the things it was given.
class ExtractActionTest : public ::testing::Test {
protected:
    // The test authority is trusted before the HTTPS connection is made. The static registries are
    // emptied before the test class is registered, so entries from an earlier test cannot
    // interfere. The cancel state of this thread is prepared here because one of the failure cases
    // signals its event.
    void SetUp() override {
        standin::TrustTestAuthority(m_dir.Path());
        Protocol::ResetForTests();
        RegisterDataSources::ResetForTests();
        ValidatingConnector::sConnectionValidators.clear();
        TestRegistrar().RegisterAll();
        Protocol::RegisterProtocol(kClass, &CreateSQLiteTestProtocol, nullptr, nullptr, nullptr);
        s_replacementDatabase = TString();
        s_validatorCalls = 0;
        CancelMgr::InitThread();

        Sql(m_source, "CREATE TABLE orders(id INTEGER, item TEXT, amount REAL);" + InsertRows(1, 5));
        m_api.AddUser("alice", "pw");
        // The server gets the same definition as the local file written next, so both describe the
        // same five rows until a test changes the local one.
        m_api.AddDataSource("ds_orders", "Orders", Definition(m_source));
        WriteDefinition(m_source);
        m_connection = MakeRefCnt<CrewbaseConnection>(TString::fromUtf8(m_server.BaseUrl()), &m_authenticator,
                                                      u"Veltara", false);
        // The sign-in information has to be fetched first, is then switched to password sign-in,
        // and is finally passed to the login along with the user added above.
        const RefCntPtr<CrewbaseAuthInfo> info = m_connection->DoGetAuthInformation(nullptr, {});
        info->SetPasswordSignIn(1);
        m_connection->DoUserLogin(info, MakeRefCnt<CrewbaseCredentials>(u"alice", u"pw", u""), true);
    }

    // Undoes what SetUp placed in static registries and in this thread, which would otherwise
    // outlive the fixture.
    void TearDown() override {
        CancelMgr::CleanupThread();
        ValidatingConnector::sConnectionValidators.clear();
        Protocol::ResetForTests();
        RegisterDataSources::ResetForTests();
    }

    // The relation keeps the name orders whatever table is passed, so a test can point it at a
    // table that does not exist while the rest of the definition stays valid. The incremental key
    // is id, the column whose highest value becomes the high-water mark.
    static std::string Definition(const std::filesystem::path& database,
                                  const std::string& table = "orders") {
        return "<?xml version='1.0' encoding='utf-8'?>\n<datasource name='Orders' version='8.3'>\n"
               "  <connection class='testsqlite' dbname='" +
               database.string() + "'>\n    <relation name='orders' type='table' table='[" + table +
               "]'/>\n  </connection>\n  <column name='id' datatype='integer'/>\n"
               "  <column name='item' datatype='string'/>\n  <column name='amount' datatype='real'/>\n"
               "  <extract enabled='true' incremental-key='id'/>\n</datasource>\n";
    }

    // Replaces the local file alone; the copy held by the server stays as SetUp left it.
    void WriteDefinition(const std::filesystem::path& database, const std::string& table = "orders") {
        m_dir.WriteFile("datasource.xml", Definition(database, table));
    }

    // Each call builds a new document and editor, so nothing in them carries over from one refresh
    // to the next. The result is the number of rows that the refresh extracted: 5 for the initial
    // table, and 0 when an incremental run finds nothing new.
    std::int64_t Refresh(ExtractAction::RefreshType type) {
        WorkbookDoc document(u"temp", WorkbookUtils::GetZyndocServices());
        WorkbookEditor editor(document);
        return ExtractAction::RefreshRemoteExtract(*m_connection, editor, nullptr,
                                                   TString::fromUtf8((m_dir / "datasource.xml").string()),
                                                   u"ds_orders", type);
    }

    // Gives an empty path while the server has no extract.
    std::filesystem::path Stored() const { return m_api.StoredExtract("ds_orders").value_or(""); }

    // Works because this directory is separate from m_dir, which holds the databases, the
    // definition and the server's store.
    bool TemporaryFolderIsEmpty() const { return std::filesystem::is_empty(m_tmp); }

    TempDir m_dir{"zynextract"};
    TempDir m_tmpDir{"zynextracttmp"};
    std::filesystem::path m_tmp = m_tmpDir.Path();
    std::filesystem::path m_source = m_dir / "source.sqlite";
    // Sends files meant for the user's data directory into the test's own folder.
    ScopedEnv m_env{"XDG_DATA_HOME", (m_dir / "data").string()};
    AppConfigScope m_appConfig;
    NoDlgCrewbaseAuthenticator m_authenticator;
    standin::StandInHttpServer m_server{standin::TestCertificates::Get().serverByRoot};
    CrewbaseServerStandIn m_api{m_server, m_dir / "store"};
    CrewbaseConnectionRef m_connection;
    // Last, so that only the refresh's own temporary files go there.
    ScopedEnv m_tmpEnv{"TMPDIR", m_tmp.string()};
};

TEST_F(ExtractActionTest, AFullRefreshPublishesEveryRowWithTheExtractRecord) {
    EXPECT_EQ(Refresh(ExtractAction::Full), 5);
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT COUNT(*) FROM orders"), std::vector<std::string>{"5"});
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT item FROM orders WHERE id = 3"),
              std::vector<std::string>{"item 3"});
    // Joining the columns lets one comparison cover the whole record. In SQL a NULL makes the
    // joined text NULL, so a missing field fails too. The 5 is the highest id in the source.
    EXPECT_EQ(
        SqliteColumn(Stored(),
                     "SELECT uri || '|' || refresh_type || '|' || key_column || '|' || high_water_mark || "
                     "'|' || format_version FROM _extract"),
        std::vector<std::string>{"ds_orders|full|id|5|1"});
    ASSERT_EQ(m_api.Publications().size(), 1u);
    EXPECT_EQ(m_api.Publications()[0].refreshType, "full");
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(ExtractActionTest, AnIncrementalRefreshPublishesOnlyTheRowsAboveTheHighWaterMark) {
    EXPECT_EQ(Refresh(ExtractAction::Incremental), 5); // nothing on the server yet: in full
    EXPECT_EQ(m_api.Publications().back().refreshType, "full");

    Sql(m_source, InsertRows(6, 8));
    // The stored mark is 5, so only ids 6, 7 and 8 qualify.
    EXPECT_EQ(Refresh(ExtractAction::Incremental), 3);
    const CrewbaseServerStandIn::Publication last = m_api.Publications().back();
    EXPECT_EQ(last.refreshType, "incremental");
    // The published file is checked apart from the stored extract: it must hold the three new rows
    // alone, while the stored extract holds all eight after the server has added them.
    EXPECT_EQ(SqliteColumn(last.file, "SELECT group_concat(id) FROM orders"),
              std::vector<std::string>{"6,7,8"});
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT COUNT(*) FROM orders"), std::vector<std::string>{"8"});
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT high_water_mark FROM _extract"), std::vector<std::string>{"8"});

    // No new rows: nothing published but the unchanged mark.
    EXPECT_EQ(Refresh(ExtractAction::Incremental), 0);
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT high_water_mark FROM _extract"), std::vector<std::string>{"8"});
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT COUNT(*) FROM orders"), std::vector<std::string>{"8"});
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(ExtractActionTest, TheClassValidatorEditsTheConnectionBeforeItConnects) {
    // This database has two rows and the original five, so the row count alone shows which of them
    // was read.
    const std::filesystem::path local = m_dir / "local.sqlite";
    Sql(local, "CREATE TABLE orders(id INTEGER, item TEXT, amount REAL);" + InsertRows(1, 2));
    ValidatingConnector::sConnectionValidators[kClass] = &RedirectingValidator;
    s_replacementDatabase = TString::fromUtf8(local.string());
    EXPECT_EQ(Refresh(ExtractAction::Full), 2);
    EXPECT_EQ(s_validatorCalls, 1);
    EXPECT_EQ(SqliteColumn(Stored(), "SELECT COUNT(*) FROM orders"), std::vector<std::string>{"2"});
}

TEST_F(ExtractActionTest, AFailedRefreshPublishesNothingAndLeavesNoTemporaryFile) {
    // Sets the baseline that every failure must leave untouched: five stored rows and a mark of 5.
    ASSERT_EQ(Refresh(ExtractAction::Full), 5);
    const std::vector<std::string> before = SqliteColumn(Stored(), "SELECT COUNT(*) FROM orders");
    // The two new rows give each failing refresh something to publish; without them an unchanged
    // extract would prove little.
    Sql(m_source, InsertRows(6, 7));

    // One way to make a refresh fail, together with the step that reverses it, so that the cases
    // can share one fixture.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        // Text that must occur in the error message. An empty string is found in any message, so
        // the cancelled case checks the exception type as well.
        std::string expected;
    };
    const std::vector<Case> cases{
        {"denied publication",       [&] { m_api.DenyPublication(); },                                [&] { m_api.ClearFailures(); },
         "Not enough permissions"                                                                                                                        },
        {"missing table",            [&] { WriteDefinition(m_source, "nothing"); },                   [&] { WriteDefinition(m_source); },
         "nothing"                                                                                                                                       },
        {"missing database",         [&] { WriteDefinition(m_dir / "gone.sqlite"); },
         [&] { WriteDefinition(m_source); },                                                                                              "gone.sqlite"  },
        {"extract download refused",
         [&] { m_api.FailStep(CrewbaseServerStandIn::Step::ExtractDownload, 500, "store offline"); },
         [&] { m_api.ClearFailures(); },                                                                                                  "store offline"},
        {"cancelled",                [] { CancelMgr::GetCancelEvent()->Signal(); },
         [] { CancelMgr::GetCancelEvent()->Reset(); },                                                                                    ""             },
    };
    for (const Case& c : cases) {
        c.arrange();
        // Counted anew for each case, right before the attempt, so the comparison after it covers
        // this refresh alone.
        const std::size_t published = m_api.Publications().size();
        try {
            Refresh(ExtractAction::Incremental);
            // Records the failure without leaving the test, so the undo step below still runs and
            // later cases start from a clean state.
            ADD_FAILURE() << c.name;
        } catch (const DataSourceException& e) {
            EXPECT_NE(e.GetConcatenatedMessages().toStdString().find(c.expected), std::string::npos)
                << c.name << ": " << e.GetConcatenatedMessages().toStdString();
            // The event is signalled before the refresh begins, so the refresh has to notice a
            // cancellation that is already pending and report it as such.
            if (std::string(c.name) == "cancelled") {
                EXPECT_EQ(e.GetType(), DataSourceExceptionType::Cancelled);
            }
        } catch (const VeltaraException& e) {
            EXPECT_NE(e.GetConcatenatedMessages().toStdString().find(c.expected), std::string::npos)
                << c.name << ": " << e.GetConcatenatedMessages().toStdString();
        }
        // Runs on every path through the handlers above. A cancel event left signalled or a server
        // still refusing would spoil the next case and the final refresh.
        c.undo();
        EXPECT_EQ(m_api.Publications().size(), published) << c.name;
        EXPECT_EQ(SqliteColumn(Stored(), "SELECT COUNT(*) FROM orders"), before) << c.name;
        EXPECT_TRUE(TemporaryFolderIsEmpty()) << c.name;
    }
    // With all causes removed, the same refresh finds ids 6 and 7. Had a failed attempt moved the
    // mark to 7, the result would be 0 and those rows would be lost.
    EXPECT_EQ(Refresh(ExtractAction::Incremental), 2);
}

} // namespace
