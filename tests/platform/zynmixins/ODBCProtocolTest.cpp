// The ODBC protocol's own members: the test-mode driver-match message, and (over SQLite ODBC) the
// catalogue reads, isolation levels and customizations that connector protocols build on.
#include "platform/zynmixins/ODBCProtocol.h"

#include "platform/zyncore/ThreadContext.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zynmixins/SQLODBCProtocol.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

class MatchRecorder : public IObserver {
public:
    void OnNotify(const ObservableMessage& message) override {
        if (const auto* match = dynamic_cast<const ODBCProtocol::MatchDriverMsg*>(&message))
            messages.push_back(*match);
    }
    std::vector<ODBCProtocol::MatchDriverMsg> messages;
};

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
    const Case cases[] = {
        {true,  true,  true },
        {false, true,  false},
        {true,  false, false},
        {false, false, false}
    };
    for (const Case& c : cases) {
        AppConfigScope config;
        config->SetTestMode(c.testMode);
        std::thread([&] {
            auto recorder = MakeRefCnt<MatchRecorder>();
            if (c.session) {
                auto context = MakeRefCnt<ThreadContext>();
                auto session = MakeRefCnt<SessionContext>();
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
                EXPECT_EQ(msg.matcher({u"SQLite3"}, msg.requested), TString(u"SQLite3"));
            }
            ThreadContext::CleanupThread();
        }).join();
    }
}

TEST(SQLODBCProtocolMetadata, QuotesTheTableNameWithTheDriversQuoteAndNeedsOne) {
    TempDir dir("zyn-odbcproto");
    auto p = MakeRefCnt<SQLiteProtocol>(dir / "m.db");
    p->ExecuteSQLImmediate(u"CREATE TABLE \"a\"\"b; c\" (x INTEGER NOT NULL, y VARCHAR(12))");

    MetadataRecordList described;
    p->ReadMetadataImpl(TableAttrs(u"a\"b; c"), described);
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[1].GetRemoteName(), TString(u"y"));

    MetadataRecordList listed;
    p->ReadMetadataODBCAPI(TableAttrs(u"a\"b; c"), listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].GetNullability(), MetadataRecord::NULLABLE_NO);
    EXPECT_EQ(listed[1].GetWidth(), 12);

    MetadataRecordList none;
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
    const SQLUINTEGER offered = p->GetConnection().GetInfoUInt(SQL_TXN_ISOLATION_OPTION);
    const SQLUINTEGER before = p->GetConnection().GetIsolationLevel();
    SQLUINTEGER missing = 0;
    for (SQLUINTEGER level :
         {SQL_TXN_READ_UNCOMMITTED, SQL_TXN_READ_COMMITTED, SQL_TXN_REPEATABLE_READ, SQL_TXN_SERIALIZABLE})
        if ((offered & level) == 0)
            missing = level;
    ASSERT_NE(missing, 0u) << "SQLite offers every level";
    LogCapture capture;
    p->EstablishRestrictedIsolationLevel(missing);
    EXPECT_EQ(p->GetConnection().GetIsolationLevel(), before);
    EXPECT_EQ(capture.LinesAt(3).size(), 1u);
    EXPECT_EQ(p->RunQuery(SQLQuery(u"SELECT 1", false), {})->NextTuple()->GetDataValue(0).GetInt(), 1);
}

TEST(SQLODBCProtocolCustomizations, AllowsTheListedCapabilitiesByNumberAndName) {
    TempDir dir("zyn-odbcproto");
    auto p = MakeRefCnt<SQLiteProtocol>(dir / "c.db");
    EXPECT_TRUE(p->GetAllowableCustomizationNames().empty());
    p->SetAllowableCustomizations();
    EXPECT_EQ(p->GetAllowableCustomizationNames(), SQLODBCProtocol::ListAllowableCustomizations());
    EXPECT_EQ(SQLODBCProtocol::ListAllowableCustomizations().count(u"CAP_CREATE_TEMP_TABLES"), 1u);
    EXPECT_EQ(SQLODBCProtocol::ListAllowableCapabilityCustomizations().size(),
              SQLODBCProtocol::ListAllowableCustomizations().size());
}
