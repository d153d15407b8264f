// The ParAccel protocol without a server: which driver is matched and located, the connect string, the
// driver list of the diagnostics, and the reconnection with the driver that suits the server.
#include "connectors/postgresql/ParAccelODBCProtocol.h"

#include "FamilyDrivers.h"
#include "ScriptedFamilyProtocol.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/ConstructProtocolTask.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <gtest/gtest.h>

namespace {

// Exercises the choice of a ParAccel driver, the connect string and the retry after a driver
// mismatch, with no server behind them. A FamilyDrivers object in a test stands for the installed
// drivers, listed by bitness, and the lookup functions then search it. The retry tests pass
// NewProtocolWith a callback that ends in Scripted, which counts the attempts and notes the driver
// preference that came with them. The server version travels as a connection attribute, so a case
// picks its server by filling in the map.
const TString kPre40(ParAccelConstants::sDriverName);
const TString k40(ParAccelConstants::sDriverName40);
const TString kPreferred(ParAccelConstants::attrPreferredDriverName);

TEST(ParAccelODBCProtocol, MatchingTakesAParAccelNameIgnoringCaseAndThePreference) {
    const std::set<TString> both = {u"Other", k40, kPre40};
    // The set sorts its names, so the order in the initializer doesn't matter. "Other" sorts ahead
    // of the 4.0 name and is still passed over, because matching looks for a ParAccel name first.
    EXPECT_EQ(MatchParAccelDriver(both, u""), u"{" + kPre40 + u"}") << "the first in ascending order";
    EXPECT_EQ(MatchParAccelDriver(both, k40), u"{" + k40 + u"}");
    // The result carries the installed spelling, not the spelling of the preference.
    EXPECT_EQ(MatchParAccelDriver(both, u"paraccel odbc 4.0"), u"{" + k40 + u"}");
    EXPECT_EQ(MatchParAccelDriver({u"PARACCEL"}, u""), TString(u"{PARACCEL}")) << "spelled as installed";
    // A preferred driver that is installed but is no ParAccel driver gives nothing.
    EXPECT_EQ(MatchParAccelDriver(both, u"Other"), TString());
    EXPECT_EQ(MatchParAccelDriver({u"Other"}, u""), TString());
}

TEST(ParAccelODBCProtocol, LocatingPrefersTheProgramsBitness) {
    FamilyDrivers drivers({{kPre40}});
    EXPECT_EQ(LocateParAccelDriver(u""), (std::pair<TString, DriverBitness>{u"{" + kPre40 + u"}", DB_64BIT}));
    // Install replaces the earlier lists: the first argument holds the 64-bit drivers, the second
    // the 32-bit ones. With no ParAccel name among the 64-bit drivers, the search moves on to the
    // 32-bit list.
    drivers.Install({{u"Other"}}, {{k40}});
    EXPECT_EQ(LocateParAccelDriver(u""), (std::pair<TString, DriverBitness>{u"{" + k40 + u"}", DB_32BIT}));
    EXPECT_EQ(GetParAccelDriverBitness({}), DB_32BIT);
    drivers.Install({{kPre40}}, {{k40}});
    EXPECT_EQ(LocateParAccelDriver(u"").second, DB_64BIT);
    // A preference outranks bitness: the 4.0 name stands in the 32-bit list alone, so the answer
    // is 32-bit although a 64-bit ParAccel driver is installed.
    EXPECT_EQ(GetParAccelDriverBitness({
                  {kPreferred, k40}
    }),
              DB_32BIT);
}

TEST(ParAccelODBCProtocol, ConnectStringKeysAndKeptAttributes) {
    FamilyDrivers drivers({{kPre40}, {k40}});
    // No port is given, and the password holds a semicolon, the character that separates connect
    // string entries. The extras mix a key that is kept with a DSN that must not get through.
    ConnectionAttributes attrs = {
        {u"class",                                            u"paraccel"          },
        {TString(DataConnection::attrServer),                 u"pa.example"        },
        {TString(DataConnection::attrDatabase),               u"dev"               },
        {TString(DataConnection::attrUsername),               u"ann"               },
        {TString(DataConnection::attrPassword),               u"p;w"               },
        {kPreferred,                                          k40                  },
        {TString(ODBCConstants::attrODBCConnectStringExtras), u"Servername=h;DSN=x"},
    };
    std::vector<TString> parts;
    BuildParAccelConnectString(attrs, parts);
    // The password is wrapped in braces so that its semicolon doesn't end the entry. The absent
    // port still yields an empty PORT=, and of the extras Servername=h survives while DSN=x is
    // dropped.
    EXPECT_EQ(parts, (std::vector<TString>{u"DRIVER={" + k40 + u"}", u"DB=dev", u"HOST=pa.example", u"PORT=",
                                           u"UID=ann", u"PWD={p;w}", u"Servername=h"}));
    EXPECT_EQ(attrs.count(kPreferred), 0u) << "the preference is the creator's own, not the connection's";
    // Building the string changes the caller's map: the port key, absent before, is there
    // afterwards.
    EXPECT_EQ(attrs.count(TString(DataConnection::attrPort)), 1u);
    const DataConnectionDiagnostics::DriverSet expected = {
        {kPre40, VersionNumber(6, 0, 0), 2},
        {k40,    VersionNumber(1, 2, 0), 2}
    };
    EXPECT_EQ(EnumerateParAccelDrivers({}), expected);
}

// A protocol reporting the attribute's server version, or a refused connection.
ProtocolRef Scripted(const ConnectionAttributes& attrs, int& calls, std::vector<TString>& preferred) {
    // The attempt is recorded before the possible throw, so a refused connection counts too.
    ++calls;
    preferred.push_back(LookupString(attrs, kPreferred));
    if (LookupString(attrs, u"refuse") == u"yes")
        throw DataSourceException(u"could not connect", DataSourceExceptionType::UnableToConnect);
    return MakeRefCnt<ScriptedFamilyProtocol>(attrs);
}

TEST(ParAccelODBCProtocol, ADriverThatDoesNotSuitTheServerCostsOneReconnection) {
    struct Case {
        const char* name;
        std::vector<FamilyDriver> drivers;
        const char16_t* server;
        int calls;
        // False means that NewProtocolWith returned a null protocol after its second mismatch; it
        // doesn't throw in that case.
        bool connected;
        std::vector<TString> preferred;
    };
    const Case cases[] = {
        {"4.0 server, both drivers", {{kPre40}, {k40}}, u"4.0.1.0", 2, true,  {u"", k40}   },
        {"3.5 server, both drivers", {{kPre40}, {k40}}, u"3.5.0.0", 1, true,  {u""}        },
        {"4.0 server, old driver",   {{kPre40}},        u"4.0.0.0", 2, false, {u"", k40}   },
        {"3.0 server, new driver",   {{k40}},           u"3.0.0.0", 2, false, {u"", kPre40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FamilyDrivers drivers(c.drivers);
        int calls = 0;
        std::vector<TString> preferred;
        // A new capture for each case keeps the retry line of an earlier case out of the count
        // below.
        LogCapture log;
        ProtocolRef protocol = ParAccelODBCProtocol::NewProtocolWith(
            {
                {kTestVersionAttr, c.server}
        },
            [&](const ConnectionAttributes& attrs) { return Scripted(attrs, calls, preferred); });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(static_cast<bool>(protocol), c.connected);
        EXPECT_EQ(preferred, c.preferred);
        if (c.calls == 2) {
            EXPECT_TRUE(log.Contains(u"ParAccelODBCProtocol::NewProtocol: Connection to server version " +
                                     VersionNumber(c.server, u'.', u'-').GetAsString() +
                                     u" using incompatible driver \""));
            // One line is expected even where both attempts mismatch: the second mismatch
            // announces no further retry.
            const auto retries = log.LinesAt(3);
            ASSERT_EQ(retries.size(), 1u);
            EXPECT_EQ(
                retries[0].text,
                TString(
                    u"ParAccelODBCProtocol::NewProtocol: Connection attempt failed, 1 retries remaining"));
        }
    }
}

TEST(ParAccelODBCProtocol, AConnectionFailureIsNotRetriedAndTwoMismatchesFailTheConnect) {
    FamilyDrivers drivers({{kPre40}});
    int calls = 0;
    std::vector<TString> preferred;
    LogCapture log;
    EXPECT_THROW(ParAccelODBCProtocol::NewProtocolWith(
                     {
                         {u"refuse", u"yes"}
    },
                     [&](const ConnectionAttributes& attrs) { return Scripted(attrs, calls, preferred); }),
                 DataSourceException);
    // A refused connection leaves on the first attempt; a driver mismatch is what earns a second
    // one.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(
        log.Contains(u"ParAccelODBCProtocol::NewProtocol: UnableToConnect exception thrown attempting to "
                     u"connect to server."));

    // No suitable driver: the creator gives up, and the data layer reports the connect failure.
    static int s_calls = 0;
    // The creator lambda captures nothing, so what it records has to live in static variables.
    static std::vector<TString> s_preferred;
    Protocol::Creator creator = [](const ConnectionAttributes& attrs) {
        return ParAccelODBCProtocol::NewProtocolWith(
            attrs, [](const ConnectionAttributes& copy) { return Scripted(copy, s_calls, s_preferred); });
    };
    try {
        ConstructProtocolTask::NewProtocol(creator,
                                           {
                                               {u"class",         u"paraccel"},
                                               {kTestVersionAttr, u"4.0.0.0" }
        },
                                           false);
        FAIL() << "a protocol was made";
    } catch (const DataSourceException& e) {
        // NewProtocolWith ends with a null protocol here, and ConstructProtocolTask turns that
        // into an UnableToConnect exception whose messages name the class.
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnableToConnect);
        EXPECT_TRUE(e.GetConcatenatedMessages().contains(u"paraccel"));
    }
    EXPECT_EQ(s_calls, 2);
}

} // namespace
