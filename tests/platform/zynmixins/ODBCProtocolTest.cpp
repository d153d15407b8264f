// The ODBC protocol's own members: the test-mode driver-match message, and (over SQLite ODBC) the
// catalogue reads, isolation levels and customizations that connector protocols build on.
#include "platform/zynmixins/ODBCProtocol.h"

#include "platform/zyncore/ThreadContext.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyncore/testing/MessageRecorder.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zynmixins/SQLODBCProtocol.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// A protocol over a SQLite file that gives the tests a real driver without a server. The path
// travels as the attribute test-file, because Build is a static function passed to the base class
// and has no object to read it from.
class SQLiteProtocol : public SQLODBCProtocol {
public:
    explicit SQLiteProtocol(const std::filesystem::path& file)
        : SQLODBCProtocol(
              {
                  {u"test-file", TString::fromUtf8(file.string())}
    },
              &Build) {}

private:
    static void Build(ConnectionAttributes& attrs, std::vector<TString>& parts) {
        parts.push_back(u"DRIVER={SQLite3}");
        // The path goes through the quoting function because it may hold characters with a meaning
        // in a connect string; the driver part above is written with its braces already in place.
        parts.push_back(FormatKeyValuePair(u"Database", attrs[u"test-file"], u"", false));
    }
};

ConnectionAttributes TableAttrs(const TString& table) {
    return {
        {TString(DataConnection::attrTablename), table}
    };
}

} // namespace

TEST(ODBCProtocolMatchDriverMsg, IsPostedOnlyInTestModeWithASessionContext) {
    struct Case {
        bool testMode;
        bool session;
        bool posted;
    };
    // Covers the four combinations of the two conditions; a message is due only when both hold.
    const Case cases[] = {
        {true,  true,  true },
        {false, true,  false},
        {true,  false, false},
        {false, false, false}
    };
    for (const Case& c : cases) {
        AppConfigScope config;
        config->SetTestMode(c.testMode);
        // The context is set per thread, so each case runs on a thread of its own and cannot see
        // the session of an earlier one. The join also ends the thread before the next case
        // changes the test mode.
        std::thread([&] {
            auto recorder = MakeRefCnt<MessageRecorder<ODBCProtocol::MatchDriverMsg>>();
            if (c.session) {
                auto context = MakeRefCnt<ThreadContext>();
                auto session = MakeRefCnt<SessionContext>();
                // The recorder has to be attached before the message is posted, since it holds
                // only what it was sent. In the cases without a session it is attached to nothing
                // and must stay empty.
                session->GetObservable().AddObserver(recorder);
                context->SetSessionContext(session);
                ThreadContext::Set(context);
            }
            ODBCProtocol::PostMatchDriverMsg(&SQLODBCProtocol::MatchDriver, u"SQLODBCProtocol", u"sqlite3");
            ASSERT_EQ(recorder->messages.size(), c.posted ? 1u : 0u)
                << "test mode " << c.testMode << ", session " << c.session;
            if (c.posted) {
                const ODBCProtocol::MatchDriverMsg& msg = recorder->messages[0];
                EXPECT_EQ(msg.className, TString(u"SQLODBCProtocol"));
                EXPECT_EQ(msg.requested, TString(u"sqlite3"));
                ASSERT_NE(msg.matcher, nullptr);
                // The message carries a working function, not just a name: given the installed
                // list and the request sqlite3, it finds the driver despite the case and returns
                // the installed spelling.
                EXPECT_EQ(msg.matcher({u"SQLite3"}, msg.requested), TString(u"SQLite3"));
            }
            ThreadContext::CleanupThread();
        }).join();
    }
}

TEST(SQLODBCProtocolMetadata, QuotesTheTableNameWithTheDriversQuoteAndNeedsOne) {
    TempDir dir("zyn-odbcproto");
    auto p = MakeRefCnt<SQLiteProtocol>(dir / "m.db");
    // The table's real name is a"b; c, with the quote doubled only in the SQL text. The calls
    // below pass the plain name, so quoting it is left to the protocol.
    p->ExecuteSQLImmediate(u"CREATE TABLE \"a\"\"b; c\" (x INTEGER NOT NULL, y VARCHAR(12))");

    MetadataRecordList described;
    p->ReadMetadataImpl(TableAttrs(u"a\"b; c"), described);
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[1].GetRemoteName(), TString(u"y"));

    MetadataRecordList listed;
    // Reads the same table through the ODBC catalogue. NOT NULL and the 12 of VARCHAR(12) must
    // come back as nullability and width.
    p->ReadMetadataODBCAPI(TableAttrs(u"a\"b; c"), listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].GetNullability(), MetadataRecord::NULLABLE_NO);
    EXPECT_EQ(listed[1].GetWidth(), 12);

    MetadataRecordList none;
    // A table that does not exist gives an empty list here and no exception, whereas leaving out
    // the table name, as below, is a TableNotFound failure.
    p->ReadMetadataODBCAPI(TableAttrs(u"missing"), none);
    EXPECT_TRUE(none.empty());
    try {
        p->ReadMetadataImpl({}, none);
        FAIL() << "read metadata of no table";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::TableNotFound);
    }
}

TEST(ODBCProtocolIsolation, ALevelTheDriverLacksKeepsItsOwnAndIsLogged) {
    TempDir dir("zyn-odbcproto");
    auto p = MakeRefCnt<SQLiteProtocol>(dir / "i.db");
    // A bit mask with one bit for each isolation level the driver supports.
    const SQLUINTEGER offered = p->GetConnection().GetInfoUInt(SQL_TXN_ISOLATION_OPTION);
    const SQLUINTEGER before = p->GetConnection().GetIsolationLevel();
    SQLUINTEGER missing = 0;
    // Finds a level whose bit is not set, since the test needs one that the driver must turn down.
    // The loop keeps the last match: if only serializable, bit 8, were offered, missing would end
    // as repeatable read, bit 4.
    for (SQLUINTEGER level :
         {SQL_TXN_READ_UNCOMMITTED, SQL_TXN_READ_COMMITTED, SQL_TXN_REPEATABLE_READ, SQL_TXN_SERIALIZABLE})
        if ((offered & level) == 0)
            missing = level;
    ASSERT_NE(missing, 0u) << "SQLite offers every level";
    // Starts after the lookups above, so the single line expected at level 3 belongs to the
    // refused level.
    LogCapture capture;
    p->EstablishRestrictedIsolationLevel(missing);
    EXPECT_EQ(p->GetConnection().GetIsolationLevel(), before);
    EXPECT_EQ(capture.LinesAt(3).size(), 1u);
    // The refusal must leave the connection usable, so a simple query still has to return its
    // value.
    EXPECT_EQ(p->RunQuery(SQLQuery(u"SELECT 1", false), {})->NextTuple()->GetDataValue(0).GetInt(), 1);
}

TEST(SQLODBCProtocolCustomizations, AllowsTheListedCapabilitiesByNumberAndName) {
    TempDir dir("zyn-odbcproto");
    auto p = MakeRefCnt<SQLiteProtocol>(dir / "c.db");
    // Nothing is allowed until the protocol is told to fill the list, which the next call does.
    EXPECT_TRUE(p->GetAllowableCustomizationNames().empty());
    p->SetAllowableCustomizations();
    EXPECT_EQ(p->GetAllowableCustomizationNames(), SQLODBCProtocol::ListAllowableCustomizations());
    EXPECT_EQ(SQLODBCProtocol::ListAllowableCustomizations().count(u"CAP_CREATE_TEMP_TABLES"), 1u);
    // One list holds numbers and the other names; equal sizes mean that no capability is missing
    // its name and no two share one.
    EXPECT_EQ(SQLODBCProtocol::ListAllowableCapabilityCustomizations().size(),
              SQLODBCProtocol::ListAllowableCustomizations().size());
}

namespace {

// A protocol on the scripted driver, whose answers come from the script text.
class ScriptedDriverTest : public testing::Test {
protected:
    // Writes the script and sets the variable before building the protocol, because the connection
    // is made during construction. A script that makes the connection fail therefore throws from
    // here.
    RefCntPtr<SQLODBCProtocol> Connect(const std::string& script) {
        m_env.Set("ZYN_FAKE_ODBC_SCRIPT", m_dir.WriteFile("script.txt", script).string());
        return MakeRefCnt<SQLODBCProtocol>(ConnectionAttributes{},
                                           [](ConnectionAttributes&, std::vector<TString>& parts) {
                                               parts.push_back(u"DRIVER={Zyn Scripted ODBC}");
                                               parts.push_back(u"UID=someone");
                                           });
    }
    // Runs the call and returns the type of the exception it throws, keeping the text in
    // m_messages for the checks that follow. Each caught failure overwrites the text, so it must
    // be read before the next call. If nothing is thrown, the test is marked as failed and General
    // only fills the return value; exceptions of other kinds pass through.
    DataSourceExceptionType FailureType(const std::function<void()>& call) {
        try {
            call();
        } catch (const DataSourceException& e) {
            m_messages = e.GetConcatenatedMessages();
            return e.GetType();
        }
        ADD_FAILURE() << "no DataSourceException";
        return DataSourceExceptionType::General;
    }

    TempDir m_dir{"zyn-scripted"};
    ScopedEnv m_env;
    TString m_messages;
};

// Each query block lists what the driver answers to that statement, up to end: columns and rows, a
// row count, or an error given as SQLSTATE, native code and text. In a row, | separates the values
// and \N stands for null. The raw string literal keeps that backslash as it is.
const char* const kScript = R"(# a small database
info DBMS_NAME ZynBase
info DBMS_VER 07.02.0010 ZynBase Enterprise
info DRIVER_VER 03.01.0042
query SELECT n, name, ratio FROM t
column n integer
column name varchar 12
column ratio double
row 1|one|0.5
row 2|\N|1.25
row 3|très|\N
end
query DELETE FROM t
rowcount 3
end
query SELECT * FROM missing
error 42S02 208 [ZynBase]Invalid object name 'missing'.
end
)";

} // namespace

TEST_F(ScriptedDriverTest, ReportsTheScriptedVersionsAndAnswersTheScriptedStatements) {
    auto p = Connect(kScript);
    EXPECT_EQ(p->GetDBMSName(), TString(u"ZynBase"));
    EXPECT_EQ(p->GetServerVersionString(), TString(u"07.02.0010 ZynBase Enterprise"));
    // Parsing splits at the dots and stops at the first space, so 07.02.0010 ZynBase Enterprise
    // gives 7.2.10, without the leading zeros and the product name.
    EXPECT_EQ(VersionNumber(p->GetServerVersionString(), u'.', u' '), VersionNumber(7, 2, 10));
    EXPECT_EQ(VersionNumber(p->GetDriverVersionString(), u'.', u' '), VersionNumber(3, 1, 42));

    TupleSourceRef rows = p->RunQuery(SQLQuery(u"SELECT n, name, ratio FROM t", false), {});
    ASSERT_EQ(rows->GetColumnCount(), 3u);
    // The script's integer, varchar and double must arrive as the layer's own integer, string and
    // real types.
    EXPECT_EQ(rows->GetColumnDataType(0), DT_INTEGER);
    EXPECT_EQ(rows->GetColumnDataType(1), DT_STRING);
    EXPECT_EQ(rows->GetColumnDataType(2), DT_REAL);
    std::vector<std::vector<DataValue>> got;
    while (rows->HasMoreTuples())
        got.push_back(rows->NextTuple()->GetDataValues());
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0][1].GetString(), TString(u"one"));
    EXPECT_DOUBLE_EQ(got[1][2].GetReal(), 1.25);
    // A null must be reported as null and not as an empty string or a zero; it is checked in a
    // text column here and in a numeric one below.
    EXPECT_TRUE(got[1][1].IsNull());
    EXPECT_EQ(got[2][0].GetInt(), 3);
    // Written as an escape here but as the letter itself in the script, so it checks that accented
    // text survives the way from the file to the value.
    EXPECT_EQ(got[2][1].GetString(), TString(u"tr\u00e8s"));
    EXPECT_TRUE(got[2][2].IsNull());

    // A statement that returns no rows gives an empty tuple source, so callers must test it before
    // use.
    EXPECT_FALSE(p->RunQuery(SQLQuery(u"DELETE FROM t", true), {}));
}

TEST_F(ScriptedDriverTest, ScriptedDiagnosticsBecomeTypedFailures) {
    auto p = Connect(kScript);
    EXPECT_EQ(FailureType([&] { p->RunQuery(SQLQuery(u"SELECT * FROM missing", false), {}); }),
              DataSourceExceptionType::TableNotFound);
    // The final message joins the driver's text with both codes, so the SQLSTATE and the native
    // error number are still there for whoever reads it.
    EXPECT_TRUE(
        m_messages.contains(u"[ZynBase]Invalid object name 'missing'. (SQLSTATE 42S02, native error 208)"));
    // The script has no block for this statement, and the driver's answer to an unknown one must
    // surface as an invalid query.
    EXPECT_EQ(FailureType([&] { p->RunQuery(SQLQuery(u"SELECT 1", false), {}); }),
              DataSourceExceptionType::InvalidQuery);

    // The failure happens while connecting, so the connect mapping applies and 28000 becomes an
    // incorrect password. The protocol built above is not used for it.
    EXPECT_EQ(FailureType([&] { Connect("connect-error 28000 18456 Login failed for user 'someone'.\n"); }),
              DataSourceExceptionType::IncorrectPassword);
    EXPECT_TRUE(m_messages.contains(u"Login failed for user 'someone'."));
    // The column line has neither a name nor a type. The script is rejected as soon as a
    // connection is attempted, before any query is run, so a mistake in a script shows up at once.
    EXPECT_EQ(FailureType([&] { Connect("query SELECT 1\ncolumn\n"); }),
              DataSourceExceptionType::UnableToConnect);
    EXPECT_TRUE(m_messages.contains(u"cannot understand"));
}
