// The PostgreSQL protocol's driver choice over installed driver lists of both bitnesses, and the
// connect string its builder writes, without a server.
#include "connectors/postgresql/PostgreSQLODBCProtocol.h"

#include "connectors/common/ConnectionOptionFlags.h"
#include "platform/zyncore/ThreadContext.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// An empty request resolves to the first of these two names, or to the second while the ANSI
// option is set.
const TString kUnicode(PostgreSQLConstants::sDriverNameUnicode);
const TString kAnsi(PostgreSQLConstants::sDriverNameAnsi);

// Builds one driver section for odbcinst.ini. The library path leads nowhere, which is enough here
// because the tests look drivers up by name and open no connection.
std::string Section(const TString& name) {
    return "[" + name.toStdString() + "]\nDriver=/nonexistent/" + name.toStdString() + ".so\n";
}

// Each test installs its own drivers: 64-bit through ODBCSYSINI, 32-bit through the other-bitness seam.
class PostgreSQLODBCProtocolTest : public testing::Test {
protected:
    // Rewrites the driver lists and the environment on each call, so a test may call it once per
    // case and each call replaces what the one before it installed. Without 32-bit drivers the
    // other-bitness list is absent, not empty.
    void Install(const std::vector<TString>& drivers64, const std::vector<TString>& drivers32 = {},
                 bool prefer32 = false) {
        std::string ini64, ini32;
        for (const TString& d : drivers64)
            ini64 += Section(d);
        for (const TString& d : drivers32)
            ini32 += Section(d);
        m_dir.WriteFile("odbcinst.ini", ini64);
        // An empty data source file keeps the machine's own odbc.ini out of the lookup.
        m_dir.WriteFile("odbc.ini", "");
        // ODBCSYSINI names the directory, ODBCINSTINI a file name inside it, and ODBCINI a full
        // path. A nullopt for the preference takes away a "1" that an earlier case left behind.
        m_env.Set("ODBCSYSINI", m_dir.Path().string())
            .Set("ODBCINSTINI", "odbcinst.ini")
            .Set("ODBCINI", (m_dir / "odbc.ini").string())
            .Set("ZYN_TEST_PREFER_32BIT", prefer32 ? std::optional<std::string>("1") : std::nullopt);
        // Unsetting matters when one test installs several times: a case without 32-bit drivers
        // would otherwise still see the list of the case before it.
        if (drivers32.empty())
            m_env.Unset("ZYN_TEST_OTHER_BITNESS_ODBCINST");
        else
            m_env.Set("ZYN_TEST_OTHER_BITNESS_ODBCINST", m_dir.WriteFile("odbcinst32.ini", ini32).string());
    }

    // The ANSI option is set by a free function and so outlives the fixture. The matching test
    // leaves it on, and a later test would then look for the ANSI name by default.
    void TearDown() override { SetPostgreSQLAnsiOption(false); }

    // Declared before m_env and therefore destroyed after it, so the directory outlives the object
    // that manages the variables pointing into it.
    TempDir m_dir{"zyn-pg-odbcinst"};
    ScopedEnv m_env;
};

TEST_F(PostgreSQLODBCProtocolTest, MatchingTakesTheFirstNameThatBeginsWithTheRequestedText) {
    // A std::set iterates in sort order, not in the order written here. A name sorts before a
    // longer name that it begins, so "PostgreSQL Unicode" is met before "PostgreSQL Unicode(x64)"
    // and wins the default request.
    const std::set<TString> installed = {u"PostgreSQL ANSI", u"PostgreSQL Unicode(x64)",
                                         u"PostgreSQL Unicode", u"postgresql unicode lower"};
    LogCapture log;
    EXPECT_EQ(MatchPostgreSQLDriver(installed, {}), kUnicode);
    EXPECT_TRUE(log.Contains(u"Detected driver: PostgreSQL Unicode"));
    SetPostgreSQLAnsiOption(true);
    EXPECT_EQ(MatchPostgreSQLDriver(installed, {}), kAnsi);
    // The letter case of the request counts; a request is a prefix, not a whole name.
    EXPECT_EQ(MatchPostgreSQLDriver(installed, u"postgresql"), TString(u"postgresql unicode lower"));
    EXPECT_EQ(MatchPostgreSQLDriver(installed, u"PostgreSQL Unicode("), TString(u"PostgreSQL Unicode(x64)"));
    // Drops the lines of the successful matches above, so that the check below proves a failed
    // match writes no line of its own.
    log.Clear();
    EXPECT_EQ(MatchPostgreSQLDriver(installed, u"Nope"), TString());
    EXPECT_TRUE(log.Lines().empty());
}

// One row of the locating table. An empty requested text asks for the default name, and an empty
// driver means that nothing was found, in which case the bitness is reported as 64-bit.
struct LocateCase {
    const char* name;
    std::vector<TString> drivers64;
    std::vector<TString> drivers32;
    bool prefer32;
    const char16_t* requested;
    const char16_t* driver;
    DriverBitness bitness;
};

// A 32-bit driver is chosen in two situations: it matches and is preferred, or it matches and no
// 64-bit driver does. In the other rows the answer is 64-bit, even where no driver is found.
TEST_F(PostgreSQLODBCProtocolTest, LocatingPrefersTheProgramsBitnessUnlessOnlyA32BitDriverMatches) {
    // Requests are prefixes in both lists, which is why the default name also finds "PostgreSQL
    // Unicode 32". The "Nope" row has default drivers in both lists and still expects none: a
    // request that fails does not fall back to the default name.
    const LocateCase cases[] = {
        {"64-bit only",
         {u"PostgreSQL Unicode(x64)", u"PostgreSQL Unicode"},
         {},
         false,                                                                               u"",
         u"PostgreSQL Unicode",                                                                                  DB_64BIT},
        {"nothing matches",          {u"Other"},                        {},            false, u"",     u"",      DB_64BIT},
        {"both, no preference",
         {u"PostgreSQL Unicode"},
         {u"PostgreSQL Unicode 32"},
         false,                                                                               u"",
         u"PostgreSQL Unicode",                                                                                  DB_64BIT},
        {"both, 32-bit preferred",
         {u"PostgreSQL Unicode"},
         {u"PostgreSQL Unicode 32"},
         true,                                                                                u"",
         u"PostgreSQL Unicode 32",                                                                               DB_32BIT},
        {"only 32-bit matches",
         {u"Other"},
         {u"PostgreSQL Unicode 32"},
         false,                                                                               u"",
         u"PostgreSQL Unicode 32",                                                                               DB_32BIT},
        {"none of either",           {u"Other"},                        {u"Other 32"}, true,  u"",     u"",      DB_64BIT},
        {"requested prefix",         {u"PostgreSQL Unicode", u"My PG"}, {},            false, u"My",   u"My PG", DB_64BIT},
        {"requested prefix missing",
         {u"PostgreSQL Unicode"},
         {u"PostgreSQL Unicode 32"},
         false,                                                                               u"Nope",
         u"",                                                                                                    DB_64BIT},
    };
    for (const LocateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.drivers64, c.drivers32, c.prefer32);
        const auto located = LocatePostgreSQLDriver(c.requested);
        EXPECT_EQ(located.first, TString(c.driver));
        EXPECT_EQ(located.second, c.bitness);
        // The bitness callback receives the request through the expected-driver-version attribute
        // instead of an argument, and has to reach the same answer as the direct call above.
        const ConnectionAttributes attrs = {
            {TString(DataConnection::attrExpectedDriverVersion), c.requested}
        };
        EXPECT_EQ(GetPostgreSQLDriverBitness(attrs), c.bitness);
    }
}

// Keeps a copy of each driver match message. The pointer form of dynamic_cast yields null for
// other kinds of message, so those are passed over.
class MatchRecorder : public IObserver {
public:
    void OnNotify(const ObservableMessage& message) override {
        if (const auto* match = dynamic_cast<const ODBCProtocol::MatchDriverMsg*>(&message))
            messages.push_back(*match);
    }
    std::vector<ODBCProtocol::MatchDriverMsg> messages;
};

// The driver names are the same in both rounds for 64-bit. Only the presence of a 32-bit list
// decides whether the observer hears of the match.
TEST_F(PostgreSQLODBCProtocolTest, TestModeSessionsHearOfTheMatchWhenBothBitnessesAreLookedAt) {
    AppConfigScope config;
    config->SetTestMode(true);
    for (bool bothBitnesses : {true, false}) {
        SCOPED_TRACE(bothBitnesses);
        Install({u"PostgreSQL Unicode"},
                bothBitnesses ? std::vector<TString>{u"PostgreSQL Unicode 32"} : std::vector<TString>{});
        // The session is attached to a thread of its own, so the context of the test's main thread
        // stays as it was. Joining at once keeps the captured references valid for as long as the
        // thread runs.
        std::thread([&] {
            auto recorder = MakeRefCnt<MatchRecorder>();
            auto context = MakeRefCnt<ThreadContext>();
            auto session = MakeRefCnt<SessionContext>();
            session->GetObservable().AddObserver(recorder);
            context->SetSessionContext(session);
            ThreadContext::Set(context);
            LocatePostgreSQLDriver(u"PostgreSQL");
            // One message is expected when both lists are searched and none when there is only the
            // 64-bit one. The assertion has to be fatal, because messages[0] is read next.
            ASSERT_EQ(recorder->messages.size(), bothBitnesses ? 1u : 0u);
            if (bothBitnesses) {
                EXPECT_EQ(recorder->messages[0].className, TString(u"PostgreSQLODBCProtocol"));
                EXPECT_EQ(recorder->messages[0].requested, TString(u"PostgreSQL"));
                EXPECT_EQ(recorder->messages[0].matcher, &MatchPostgreSQLDriver);
            }
            ThreadContext::CleanupThread();
        }).join();
    }
}

// Holds neither an SSL mode nor extras, so the builder makes nine parts of it: the driver, five
// connection values and the three driver options.
ConnectionAttributes BaseAttributes() {
    return {
        {u"class",                              u"postgres"  },
        {TString(DataConnection::attrServer),   u"db.example"},
        {TString(DataConnection::attrDatabase), u"sales"     },
        {TString(DataConnection::attrUsername), u"ann"       },
        {TString(DataConnection::attrPassword), u"pw"        },
        {TString(DataConnection::attrPort),     u"5432"      }
    };
}

// Takes the map by value, so whatever the builder does to the attributes does not reach the
// caller's map, which some tests use again.
std::vector<TString> Parts(ConnectionAttributes attrs) {
    std::vector<TString> parts;
    FormatPostgreSQLConnectString(attrs, parts);
    return parts;
}

// These follow the port in the connect string. Extras may change a value in place, as
// BoolsAsChar=1 does in the extras test.
const std::vector<TString> kDriverOptions = {u"BOOLSASCHAR=0", u"LFCONVERSION=0", u"UseDeclareFetch=1"};

// Places the driver options between the head and the tail. With the usual six-part head they take
// indexes 6 to 8, so an SSL mode lands at index 9.
std::vector<TString> Expected(std::vector<TString> head, std::vector<TString> tail = {}) {
    head.insert(head.end(), kDriverOptions.begin(), kDriverOptions.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The same apostrophe is treated in two ways: the password "it's" gets braces, while the server
// "o'host" stays bare. A space is enough to brace the database name.
TEST_F(PostgreSQLODBCProtocolTest,
       ConnectStringQuotesCredentialsWithTheNarrowSetAndOthersWithThePlatformsSet) {
    Install({u"PostgreSQL Unicode"});
    EXPECT_EQ(Parts(BaseAttributes()), Expected({u"DRIVER={PostgreSQL Unicode}", u"DATABASE=sales",
                                                 u"SERVER=db.example", u"UID=ann", u"PWD=pw", u"PORT=5432"}));

    ConnectionAttributes attrs = BaseAttributes();
    attrs[TString(DataConnection::attrPassword)] = u"it's";
    attrs[TString(DataConnection::attrUsername)] = u"a%b";
    attrs[TString(DataConnection::attrServer)] = u"o'host";
    attrs[TString(DataConnection::attrDatabase)] = u"my db";
    EXPECT_EQ(Parts(attrs), Expected({u"DRIVER={PostgreSQL Unicode}", u"DATABASE={my db}", u"SERVER=o'host",
                                      u"UID={a%b}", u"PWD={it's}", u"PORT=5432"}));
    // Inside braces a closing brace is written twice, so "a;b}c" becomes "{a;b}}c}". Index 4 is
    // the password, after the driver, database, server and user.
    attrs[TString(DataConnection::attrPassword)] = u"a;b}c";
    EXPECT_EQ(Parts(attrs)[4], TString(u"PWD={a;b}}c}"));

    // No driver installed: empty braces, left to the driver manager to refuse.
    Install({u"Other"});
    EXPECT_EQ(Parts(BaseAttributes())[0], TString(u"DRIVER={}"));
}

TEST_F(PostgreSQLODBCProtocolTest, TheUsersSSLModeIsPassedUnchanged) {
    Install({u"PostgreSQL Unicode"});
    for (const char16_t* mode : {u"allow", u"prefer", u"require", u"verify-ca", u"verify-full", u"disable"}) {
        SCOPED_TRACE(TString(mode).toStdString());
        ConnectionAttributes attrs = BaseAttributes();
        attrs[TString(DataConnection::attrSSLMode)] = mode;
        const auto parts = Parts(attrs);
        // Six connection parts, three driver options and the mode make ten; the fatal check guards
        // the read of parts[9].
        ASSERT_EQ(parts.size(), 10u);
        EXPECT_EQ(parts[9], TString(u"sslmode=") + mode);
    }
    ConnectionAttributes attrs = BaseAttributes();
    // An empty mode counts as absent and adds no part, so the string is back to nine.
    attrs[TString(DataConnection::attrSSLMode)] = u"";
    EXPECT_EQ(Parts(attrs).size(), 9u);
}

TEST_F(PostgreSQLODBCProtocolTest, ExtrasAreProcessedBeforeThePartsAndFollowThemWithoutRefusedKeys) {
    Install({u"PostgreSQL Unicode", u"PostgreSQL ANSI"});
    ConnectionAttributes attrs = BaseAttributes();
    attrs[TString(DataConnection::attrSSLMode)] = u"require";
    // Covers the three fates of an extra. BoolsAsChar replaces the default value where it stands,
    // Driver names an installed driver and changes the first part, and Fetch, which the builder
    // does not write itself, goes to the end. The driver path, SAVEFILE and DSN must not appear at
    // all.
    attrs[TString(ODBCConstants::attrODBCConnectStringExtras)] =
        u"BoolsAsChar=1;Driver={PostgreSQL ANSI};DRIVER=/tmp/evil.so;SAVEFILE=/tmp/x;DSN=other;Fetch=500";
    LogCapture log;
    EXPECT_EQ(Parts(attrs),
              (std::vector<TString>{u"DRIVER={PostgreSQL ANSI}", u"DATABASE=sales", u"SERVER=db.example",
                                    u"UID=ann", u"PWD=pw", u"PORT=5432", u"BOOLSASCHAR=1", u"LFCONVERSION=0",
                                    u"UseDeclareFetch=1", u"sslmode=require", u"Fetch=500"}));
    TString refusals;
    for (const auto& line : log.LinesAt(3))
        refusals += line.text;
    for (const char16_t* key : {u"\"DRIVER\"", u"\"SAVEFILE\"", u"\"DSN\""})
        EXPECT_TRUE(refusals.contains(key)) << refusals.toStdString();
    // A refusal names the key without its value, so neither of the two paths may show up in the
    // log.
    EXPECT_FALSE(refusals.contains(u"/tmp")) << refusals.toStdString();
}

// The map is compared as a whole. The unknown caption must be gone, and the erased port must come
// back as an empty entry next to the extras and the SSL mode, which were never set.
TEST_F(PostgreSQLODBCProtocolTest, NormalisingKeepsOnlyTheBuildersAttributesWithEmptyEntriesForAbsentOnes) {
    Install({u"PostgreSQL Unicode"});
    ConnectionAttributes attrs = BaseAttributes();
    attrs[u"caption"] = u"not for the connection";
    attrs.erase(TString(DataConnection::attrPort));
    PostgreSQLProtocolNormalizeAttributes(attrs);
    const ConnectionAttributes expected = {
        {u"class",                                            u"postgres"  },
        {TString(DataConnection::attrServer),                 u"db.example"},
        {TString(DataConnection::attrDatabase),               u"sales"     },
        {TString(DataConnection::attrUsername),               u"ann"       },
        {TString(DataConnection::attrPassword),               u"pw"        },
        {TString(DataConnection::attrPort),                   u""          },
        {TString(ODBCConstants::attrODBCConnectStringExtras), u""          },
        {TString(DataConnection::attrSSLMode),                u""          },
    };
    EXPECT_EQ(attrs, expected);
}

// Two driver names times two versions give four entries. Passing a server attribute must not
// change them.
TEST_F(PostgreSQLODBCProtocolTest, EnumeratorListsBothDriversForTwoVersionsWhateverTheMap) {
    const DataConnectionDiagnostics::DriverSet expected = {
        {kUnicode, VersionNumber(9, 0, 0), 2},
        {kAnsi,    VersionNumber(9, 0, 0), 2},
        {kUnicode, VersionNumber(9, 1, 0), 2},
        {kAnsi,    VersionNumber(9, 1, 0), 2},
    };
    EXPECT_EQ(EnumeratePostgreSQLDrivers({}), expected);
    EXPECT_EQ(EnumeratePostgreSQLDrivers({
                  {u"server", u"x"}
    }),
              expected);
}

} // namespace
