// The Greenplum connect string of each driver family, its port default and extras, the normaliser
// and the driver list of the diagnostics, without a server.
#include "connectors/postgresql/GreenplumODBCProtocol.h"

#include "FamilyDrivers.h"
#include "connectors/postgresql/GreenplumDriverResolver.h"
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Checks how the Greenplum connect string is put together, by handing the builder a fixed driver
// name and comparing the resulting parts, their order and the attribute map it leaves behind. The
// map goes in by reference and is edited during the build, so both the returned parts and the map
// are results. Driver choice lives in the resolver's static state, which the fixture resets around
// each test. The last test leaves connect strings aside and drives the quiet purge helper with a
// protocol that throws.
class NamedLocator : public GreenplumODBCProtocol::DriverLocator {
public:
    explicit NamedLocator(TString name) : m_name(std::move(name)) {}
    TString LocateDriver() const override { return m_name; }

private:
    TString m_name;
};

// The password holds a semicolon, the separator of ODBC connect strings, so the expected part must
// be braced as PWD={p;w}. The key named unrelated is there to show that the builder drops what it
// doesn't read.
ConnectionAttributes BaseAttributes() {
    return {
        {u"class",                              u"greenplum" },
        {TString(DataConnection::attrServer),   u"gp.example"},
        {TString(DataConnection::attrDatabase), u"sales"     },
        {TString(DataConnection::attrUsername), u"ann"       },
        {TString(DataConnection::attrPassword), u"p;w"       },
        {TString(DataConnection::attrPort),     u"6543"      },
        {u"unrelated",                          u"dropped"   },
    };
}

// Takes the map by non-const reference because the builder writes back to it: unknown keys go and
// defaults come in. A second call with the same map therefore starts from what the first call
// left.
std::vector<TString> Parts(ConnectionAttributes& attrs, const TString& driver) {
    std::vector<TString> parts;
    GreenplumODBCProtocol::BuildConnectStringParts(attrs, parts, NamedLocator(driver));
    return parts;
}

// The resolver remembers its driver in static state, so it is reset both before and after a test;
// otherwise one test's driver list could decide the outcome of the next. The fixture starts with
// an empty driver list, and a test that needs an installed driver calls Install itself.
class GreenplumODBCProtocolTest : public testing::Test {
protected:
    void SetUp() override { GreenplumDriverResolver::ResetForTests(); }
    void TearDown() override { GreenplumDriverResolver::ResetForTests(); }
    FamilyDrivers m_drivers{std::vector<FamilyDriver>{}};
};

TEST_F(GreenplumODBCProtocolTest, DataDirectDriversGetTheirOwnKeysAndExtendedColumnMetadata) {
    ConnectionAttributes attrs = BaseAttributes();
    EXPECT_EQ(Parts(attrs, TString(GreenplumConstants::sDriverNameDataDirectFamily_v71)),
              (std::vector<TString>{u"DRIVER={DataDirect 7.1 Greenplum Wire Protocol}", u"DATABASE=sales",
                                    u"HostName=gp.example", u"PortNumber=6543", u"UID=ann", u"PWD={p;w}",
                                    u"ExtendedColumnMetaData=1"}));
    // Only the attributes the builder reads stay, each of them present.
    EXPECT_EQ(attrs.count(u"unrelated"), 0u);
    // The extras key was not in the input, so a count of 1 shows that the builder added it. The
    // SSL mode was not given either, and for this driver it must stay absent.
    EXPECT_EQ(attrs.count(TString(ODBCConstants::attrODBCConnectStringExtras)), 1u);
    EXPECT_EQ(attrs.count(TString(DataConnection::attrSSLMode)), 0u);
}

TEST_F(GreenplumODBCProtocolTest, PostgreSQLFamilyDriversGetTheDriverOptions) {
    ConnectionAttributes attrs = BaseAttributes();
    // The position of each part matters to the other tests, which index this list: the server is
    // at 2, the port at 3 and Fetch at 9. Adding or moving a part here means adjusting those
    // indexes too.
    EXPECT_EQ(
        Parts(attrs, u"PostgreSQL Unicode"),
        (std::vector<TString>{u"DRIVER={PostgreSQL Unicode}", u"DATABASE=sales", u"SERVER=gp.example",
                              u"PORT=6543", u"UID=ann", u"PWD={p;w}", u"BOOLSASCHAR=0", u"LFCONVERSION=0",
                              u"UseDeclareFetch=1", u"Fetch=10000", u"Protocol=7.4-1"}));
    // No driver at all: the PostgreSQL-family form with empty braces.
    ConnectionAttributes none = BaseAttributes();
    EXPECT_EQ(Parts(none, u"").front(), TString(u"DRIVER={}"));
    // Runs on the map the previous call already trimmed; the server attribute survives that first
    // build.
    EXPECT_EQ(Parts(none, u"")[2], TString(u"SERVER=gp.example"));
}

TEST_F(GreenplumODBCProtocolTest, AnEmptyPortBecomesTheDefaultInTheMapItself) {
    // An empty port and a missing port must end the same way, so both are tried.
    for (bool present : {true, false}) {
        ConnectionAttributes attrs = BaseAttributes();
        if (present)
            attrs[TString(DataConnection::attrPort)] = u"";
        else
            attrs.erase(TString(DataConnection::attrPort));
        const auto parts = Parts(attrs, u"PostgreSQL Unicode");
        EXPECT_EQ(parts[3], u"PORT=" + TString(GreenplumConstants::valueDefaultPort));
        // The default has to be in the map as well as in the string, so that later readers of the
        // attributes see the port really used. If the key were missing, the subscript would insert
        // an empty value and the comparison would still fail.
        EXPECT_EQ(attrs[TString(DataConnection::attrPort)], TString(GreenplumConstants::valueDefaultPort));
    }
    // The normaliser takes no locator, unlike the builder in Parts, so a driver is installed for
    // the resolver to find before it is called.
    m_drivers.Install({{u"PostgreSQL Unicode"}});
    ConnectionAttributes attrs = BaseAttributes();
    attrs.erase(TString(DataConnection::attrPort));
    GreenplumProtocolNormalizeAttributes(attrs);
    EXPECT_EQ(attrs[TString(DataConnection::attrPort)], TString(GreenplumConstants::valueDefaultPort));
    EXPECT_EQ(attrs.count(u"unrelated"), 0u);
}

TEST_F(GreenplumODBCProtocolTest, ExtrasReplaceDriverOptionsAndAreAppendedWithoutRefusedKeys) {
    m_drivers.Install({{u"PostgreSQL Unicode"}});
    ConnectionAttributes attrs = BaseAttributes();
    // Each of the four keys meets a different situation: Fetch replaces an option the builder
    // writes itself, DRIVER and SAVEFILE are refused, and ConnSettings is unknown to the builder
    // and is passed on.
    attrs[TString(ODBCConstants::attrODBCConnectStringExtras)] =
        u"Fetch=500;DRIVER=/tmp/evil.so;SAVEFILE=/tmp/x;ConnSettings=SET a=1";
    const auto parts = Parts(attrs, u"PostgreSQL Unicode");
    // Index 9 is where Fetch=10000 stands without extras, so the new value takes the old one's
    // place and is not added a second time.
    EXPECT_EQ(parts[9], TString(u"Fetch=500"));
    EXPECT_EQ(parts.front(), TString(u"DRIVER={PostgreSQL Unicode}"));
    // The eleven parts of the plain PostgreSQL-family string plus one appended part for the
    // remaining extras make 12.
    ASSERT_EQ(parts.size(), 12u);
    EXPECT_TRUE(parts.back().contains(u"ConnSettings"));
    EXPECT_FALSE(parts.back().contains(u"evil"));
    EXPECT_FALSE(parts.back().contains(u"SAVEFILE"));
}

TEST_F(GreenplumODBCProtocolTest, TheDiagnosticsListTheThreeDriverFamilies) {
    // The fixture's driver list is empty here, yet all three families are expected, so the list
    // does not depend on what is installed.
    const auto drivers = EnumerateGreenplumDrivers({});
    const DataConnectionDiagnostics::DriverSet expected = {
        {TString(GreenplumConstants::sDriverNamePostgresFamily),       VersionNumber(8, 3, 0), 2},
        {TString(GreenplumConstants::sDriverNameDataDirectFamily_v61), VersionNumber(6, 1, 0), 2},
        {TString(GreenplumConstants::sDriverNameDataDirectFamily_v71), VersionNumber(7, 1, 0), 2},
    };
    EXPECT_EQ(drivers, expected);
}

// A protocol whose cache purge fails, as a protocol being destroyed may meet it.
class FailingPurge : public Protocol {
public:
    // The flag selects which of two unrelated kinds of exception the purge throws, since the
    // helper has to handle the platform's own type and any standard one.
    explicit FailingPurge(bool platformFailure) : Protocol({}), m_platformFailure(platformFailure) {}
    void PurgeCachedData() override {
        if (m_platformFailure)
            throw VeltaraException(u"statement handle lost");
        throw std::runtime_error("unexpected");
    }

protected:
    // Present only to make the class concrete; the test runs no query, so an empty reference is
    // enough.
    TupleSourceRef RunQueryImpl(const Query&, const MetadataRecordList&) override { return {}; }

private:
    bool m_platformFailure;
};

// An exception that leaves a destructor during normal execution ends the program, because
// destructors are noexcept by default. The helper must therefore turn a failure into a log line.
TEST_F(GreenplumODBCProtocolTest, TheDestructorsPurgeNeverLetsAFailureOut) {
    for (bool platformFailure : {true, false}) {
        auto protocol = MakeRefCnt<FailingPurge>(platformFailure);
        // A new capture for each round keeps the count of one line true for that round alone.
        LogCapture log;
        EXPECT_NO_THROW(PurgeCachedDataQuietly(*protocol, u"GreenplumODBCProtocol::~GreenplumODBCProtocol"));
        const auto lines = log.LinesAt(3);
        ASSERT_EQ(lines.size(), 1u);
        // A platform exception is logged with its own message. Any other exception gives only the
        // generic text, so the word "unexpected" from the runtime error does not reach the log.
        EXPECT_EQ(lines[0].text, platformFailure
                                     ? TString(u"GreenplumODBCProtocol::~GreenplumODBCProtocol : "
                                               u"VeltaraException - statement handle lost")
                                     : TString(u"GreenplumODBCProtocol::~GreenplumODBCProtocol : Generic "
                                               u"VeltaraException"));
    }
}

} // namespace
