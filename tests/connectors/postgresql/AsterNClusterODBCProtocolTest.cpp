// The Aster nCluster connection and ODBC protocol without a server: driver families and their ranking,
// the connect string of each family, the retry without a rejected driver, capabilities, collation and
// the keychain extractor.
#include "connectors/postgresql/AsterNClusterODBCProtocol.h"

#include "FamilyDrivers.h"
#include "ScriptedFamilyProtocol.h"
#include "connectors/postgresql/AsterNCluster46Dialect.h"
#include "connectors/postgresql/AsterNClusterConnection.h"
#include "connectors/postgresql/AsterNClusterDialect.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/ConstructProtocolTask.h"
#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <gtest/gtest.h>

namespace {

// Follows connection attributes through driver choice, connect string and retry, then through a
// connection on a scripted protocol. The locator picks an installed driver by the family its name
// belongs to. When the server rejects that driver, its version goes into the attribute held in
// kIncompatible, and the next attempt skips it. The connect string builder consumes that attribute
// and fills in the port and the charset. FamilyDrivers objects decide which drivers appear
// installed, so one has to exist before a driver is located.
const TString kNCluster(u"nCluster");
const TString kAsterData(u"Aster Data ODBC Driver for nCluster");
const TString kAster(u"Aster ODBC Driver");
const TString kIncompatible(AsterNClusterODBCProtocol::attrIncompatibleDriverVersion);
const TString kCharset(AsterNClusterConstants::attrExpectedCharset);

TEST(AsterNClusterODBCProtocol, RanksDriverFamiliesByTheirVersions) {
    // The expected driver is in braces, as it stands in the connect string, and is empty when
    // nothing qualifies.
    struct Case {
        std::vector<FamilyDriver> drivers;
        const char16_t* excluded;
        const char16_t* driver;
        VersionNumber version;
    };
    // The highest family version wins, and the version belongs to the family, not to digits in the
    // name: "nCluster 3" counts as 1.0.0. Excluding 5.1.0 in the second case therefore leaves
    // 1.0.0 as the best choice.
    const Case cases[] = {
        {{{kAster}, {u"nCluster 3"}},        u"",      u"{Aster ODBC Driver}",                   VersionNumber(5, 1, 0)},
        {{{kAster}, {u"nCluster 3"}},        u"5.1.0", u"{nCluster 3}",                          VersionNumber(1, 0, 0)},
        {{{kAsterData}, {kNCluster}},        u"",      u"{Aster Data ODBC Driver for nCluster}", VersionNumber(4, 6, 0)},
 // A name that contains nCluster counts by how it begins; other names are never chosen.
        {{{u"My nCluster"}, {u"Aster"}},     u"",      u"",                                      VersionNumber(0, 0, 0)},
 // Two of one family: the first in ascending order.
        {{{u"nCluster B"}, {u"nCluster A"}}, u"",      u"{nCluster A}",                          VersionNumber(1, 0, 0)},
        {{{kNCluster}},                      u"1.0.0", u"",                                      VersionNumber(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TString(c.driver).toStdString());
        FamilyDrivers drivers(c.drivers);
        // Starting from a version no case expects shows that the locator also resets it to 0.0.0
        // when it finds no driver.
        VersionNumber version(9, 9, 9);
        const auto located = LocateAsterNClusterDriver(version, VersionNumber(c.excluded, u'.', u'-'));
        EXPECT_EQ(located.first, TString(c.driver));
        // The cases without a match report 64-bit as well, so the bitness alone does not tell
        // whether a driver was found.
        EXPECT_EQ(located.second, DB_64BIT);
        EXPECT_EQ(version, c.version);
    }
    // The second list holds the 32-bit drivers. A 64-bit driver of version 4.6.0 is preferred to a
    // 32-bit one of 5.1.0, so bitness comes before version.
    FamilyDrivers other({{kAsterData}}, {{kAster}});
    VersionNumber version;
    EXPECT_EQ(LocateAsterNClusterDriver(version, VersionNumber()),
              (std::pair<TString, DriverBitness>{u"{" + kAsterData + u"}", DB_64BIT}));
    // The 64-bit list has no name of a known family here, so the search goes on to the 32-bit
    // drivers. This set takes the place of the one above, although both objects are still alive.
    FamilyDrivers only32({{u"Other"}}, {{kAster}});
    EXPECT_EQ(LocateAsterNClusterDriver(version, VersionNumber()).second, DB_32BIT);
    EXPECT_EQ(version, VersionNumber(5, 1, 0));
    EXPECT_EQ(GetAsterNClusterDriverBitness({}), DB_32BIT);
}

// Returns a fresh map each time, because building a connect string changes the attributes it is
// given. The port is left out so that the default shows, and the unrelated key is there to be
// removed.
ConnectionAttributes BaseAttributes() {
    return {
        {u"class",                              u"asterncluster"},
        {TString(DataConnection::attrServer),   u"as.example"   },
        {TString(DataConnection::attrDatabase), u"beehive"      },
        {TString(DataConnection::attrUsername), u"ann"          },
        {TString(DataConnection::attrPassword), u"pw"           },
        {u"unrelated",                          u"dropped"      },
    };
}

TEST(AsterNClusterODBCProtocol, ConnectStringsOfTheNewestAndTheOldestFamily) {
    FamilyDrivers drivers({{kAster}, {kNCluster}});
    ConnectionAttributes attrs = BaseAttributes();
    std::vector<TString> parts;
    BuildAsterNClusterODBCConnectString(attrs, parts);
    EXPECT_EQ(parts, (std::vector<TString>{u"DRIVER={Aster ODBC Driver}", u"DATABASE=beehive",
                                           u"SERVER=as.example", u"PORT=2406", u"UID=ann", u"PWD=pw"}));
    // The default port is written back into the attributes as well as into the connect string.
    EXPECT_EQ(attrs[TString(DataConnection::attrPort)], TString(AsterNClusterConstants::valueDefaultPort));
    // An absent charset passes like an empty one, since operator[] inserts an empty string for a
    // missing key.
    EXPECT_TRUE(attrs[kCharset].empty());
    EXPECT_EQ(attrs.count(u"unrelated"), 0u);

    ConnectionAttributes old = BaseAttributes();
    // Excluding 5.1.0 leaves the nCluster driver. Its connect string begins with two extra
    // settings, keeps the given port 1234 instead of the default, and sets the expected charset.
    old[kIncompatible] = u"5.1.0";
    old[TString(DataConnection::attrPort)] = u"1234";
    // The vector is reused, so it is emptied for the comparison to see only the second connect
    // string.
    parts.clear();
    BuildAsterNClusterODBCConnectString(old, parts);
    EXPECT_EQ(parts, (std::vector<TString>{u"BOOLSASCHAR=0", u"LFCONVERSION=0", u"DRIVER={nCluster}",
                                           u"DATABASE=beehive", u"SERVER=as.example", u"PORT=1234",
                                           u"UID=ann", u"PWD=pw"}));
    EXPECT_EQ(old[kCharset], TString(AsterNClusterConstants::valueCharsetUTF8));
    EXPECT_EQ(old.count(kIncompatible), 0u) << "the exclusion lives only in the creator's copy";

    // The message is matched by a part of its text: the prefix and the closing full stop do not
    // matter.
    EXPECT_TRUE(IsAsterNClusterDriverMismatch(
        u"x: Version mismatch detected between nCluster server and this client."));
    EXPECT_TRUE(IsAsterNClusterDriverMismatch(u"ERROR: \"max_identifier_length\" is not supported"));
    EXPECT_FALSE(IsAsterNClusterDriverMismatch(u"password authentication failed"));
    // Only two drivers are registered here, so the size of this list is not the number of
    // installed drivers.
    EXPECT_EQ(EnumerateAsterNClusterDrivers({}).size(), 3u);
}

TEST(AsterNClusterODBCProtocol, AVersionMismatchRetriesWithoutTheRejectedDriver) {
    FamilyDrivers drivers({{kAster}, {kNCluster}});
    std::vector<TString> excluded, charsets;
    // Stands in for opening a connection: it records the attributes of each attempt, locates a
    // driver and fails if that is the 5.1.0 one. The first attempt excludes nothing and throws.
    // The second excludes 5.1.0, gets 1.0.0 and returns a protocol.
    auto construct = [&](const ConnectionAttributes& attrs) -> ProtocolRef {
        excluded.push_back(LookupString(attrs, kIncompatible));
        charsets.push_back(LookupString(attrs, kCharset));
        VersionNumber version;
        LocateAsterNClusterDriver(version, VersionNumber(LookupString(attrs, kIncompatible), u'.', u'-'));
        if (version == VersionNumber(5, 1, 0) || LookupString(attrs, u"always-mismatch") == u"yes")
            throw DataSourceException(u"Version mismatch detected between nCluster server and this client",
                                      DataSourceExceptionType::UnableToConnect);
        return MakeRefCnt<ScriptedFamilyProtocol>(attrs);
    };
    LogCapture log;
    EXPECT_TRUE(AsterNClusterODBCProtocol::NewProtocolWith(BaseAttributes(), construct));
    EXPECT_EQ(excluded, (std::vector<TString>{u"", u"5.1.0"}));
    EXPECT_EQ(charsets, (std::vector<TString>{u"", u""}));
    EXPECT_TRUE(log.Contains(
        u"AsterNClusterODBCProtocol::NewProtocol: Trying to connect again by excluding driver [5.1.0]"));
    // A single line at this level means that the successful second attempt logged no failure.
    ASSERT_EQ(log.LinesAt(3).size(), 1u);
    EXPECT_EQ(
        log.LinesAt(3)[0].text,
        TString(u"AsterNClusterODBCProtocol::NewProtocol: Connection attempt failed, 1 retries remaining"));

    // A second mismatch ends without a protocol, which the data layer reports as a connect failure.
    ConnectionAttributes always = BaseAttributes();
    always[u"always-mismatch"] = u"yes";
    // The lambda captures the vector by reference, so the entries of the first run have to go
    // before the next one.
    excluded.clear();
    // The second mismatch gives an empty reference, not an exception, and there is no third
    // attempt that excludes 1.0.0 too.
    EXPECT_FALSE(AsterNClusterODBCProtocol::NewProtocolWith(always, construct));
    EXPECT_EQ(excluded, (std::vector<TString>{u"", u"5.1.0"}));

    // Other failures are not retried.
    int calls = 0;
    // The exception type is the same as for a mismatch, so the message text decides about a retry.
    // The exception reaches the caller after one call.
    EXPECT_THROW(AsterNClusterODBCProtocol::NewProtocolWith(BaseAttributes(),
                                                            [&](const ConnectionAttributes&) -> ProtocolRef {
                                                                ++calls;
                                                                throw DataSourceException(
                                                                    u"password authentication failed",
                                                                    DataSourceExceptionType::UnableToConnect);
                                                            }),
                 DataSourceException);
    EXPECT_EQ(calls, 1);
}

class AsterNClusterConnectionTest : public testing::Test {
protected:
    // Runs once before the first test of the suite. The scripted protocol is registered under the
    // connection's class name, so that Connect works without a server.
    static void SetUpTestSuite() {
        RegisterScriptedFamilyProtocol(TString(AsterNClusterConstants::valueClassAttr));
    }
};

TEST_F(AsterNClusterConnectionTest, DialectByVersionCapabilitiesAndCollation) {
    // The 4.6 dialect starts at exactly 4.6.0, and 4.5.9 still gets the base one. Comparing
    // pointers shows that the shared instances are returned.
    EXPECT_EQ(AsterNClusterDialectForVersion(VersionNumber(4, 5, 9)), AsterNClusterDialect::Singleton());
    EXPECT_EQ(AsterNClusterDialectForVersion(VersionNumber(4, 6, 0)), AsterNCluster46Dialect::Singleton());
    for (bool flag : {false, true}) {
        // The scope is inside the loop, so each pass ends with its flags restored. The flag is set
        // before the connection is constructed.
        FeatureFlagsScope flags;
        FeatureFlags::Get().Set(119, flag);
        auto connection = MakeRefCnt<AsterNClusterConnection>(ConnectionAttributes{
            {kTestVersionAttr, u"4.6.2"}
        });
        // The whole map is compared, so an added or missing capability fails as well as a changed
        // value. The connection has not been opened, so these values need no server.
        std::map<int, bool> expected = {
            {9,  true },
            {20, false},
            {21, false},
            {11, false},
            {56, false},
            {22, true },
            {28, true },
            {41, false},
            {48, true },
            {49, true },
            {58, true },
            {62, true },
            {63, true },
            {69, true },
            {73, false},
            {74, false},
            {75, false},
            {65, true },
            {66, true },
        };
        // The flag adds two keys to the nineteen above. Capability 330 has to be present and
        // false, not absent.
        if (flag) {
            expected[329] = true;
            expected[330] = false;
        }
        EXPECT_EQ(connection->GetCapabilities(), expected);
    }
    auto connection = MakeRefCnt<AsterNClusterConnection>(ConnectionAttributes{
        {u"server",        u"as.example"},
        {kTestVersionAttr, u"4.6.2"     }
    });
    // The capture has to exist before Connect, or the version line would be missed.
    LogCapture log;
    connection->Connect();
    EXPECT_EQ(connection->GetBaseDialect(), AsterNCluster46Dialect::Singleton());
    EXPECT_TRUE(log.Contains(u"Connected to AsterNCluster version \"4.6.2\", recognized as \"4.6.2\""));
    EXPECT_TRUE(connection->GetCollation().IsUnknown());
    MetadataRecordList columns;
    // Loading metadata settles the collation, which is still unknown right after connecting. The
    // binary collation is assumed and logged as such.
    connection->LoadMetadata(columns);
    EXPECT_EQ(connection->GetCollation(), GetBinaryCollation());
    EXPECT_TRUE(
        log.Contains(u"Server binary collation assumed with " + GetBinaryCollation().GetDescription()));
    // The clone carries the collation over without loading metadata itself.
    EXPECT_EQ(connection->Clone()->GetCollation(), GetBinaryCollation());

    ConnectionAttributes attrs = {
        {TString(DataConnection::attrNativeODBCProtocol), u"no"},
        {u"password",                                     u"pw"}
    };
    // The extractor removes the native protocol attribute from the map passed in. What it returns
    // matches the generic extractor's result for the remaining attributes.
    const ConnectionAttributes keychain = ExtractAsterNClusterKeychainAttributes(attrs);
    EXPECT_EQ(attrs.count(TString(DataConnection::attrNativeODBCProtocol)), 0u);
    EXPECT_EQ(keychain, ValidatingConnector::ExtractUnknownKeychainAttributes(attrs));
    // Capability 20 is false by default, as the map above shows, but a customization may still set
    // it.
    EXPECT_TRUE(connection->GetAllowableCustomizations().count(20));
    EXPECT_TRUE(
        connection->GetAllowableAttributeCustomizations().count(ODBCConstants::attrODBCConnectStringExtras));
}

} // namespace
