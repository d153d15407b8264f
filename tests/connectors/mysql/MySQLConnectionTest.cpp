// The MySQL-family connections without a server: capabilities, customizations, the dialect functions
// of the registry, keychain attributes, and the registration's callbacks of the three classes.
#include "connectors/mysql/MySQLConnection.h"

#include "connectors/mysql/AuroraConnection.h"
#include "connectors/mysql/GoogleCloudSQLConnection.h"
#include "connectors/mysql/MySQLLeafDialects.h"
#include "connectors/mysql/MySQLODBCProtocol.h"
#include "connectors/registry/AllConnectors.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <gtest/gtest.h>

namespace {

// The whole check runs once with feature flag 119 off and once with it on, because the two split
// capabilities depend on it while the rest of the family's capabilities must stay the same.
TEST(MySQLConnection, EachLeafStartsWithTheFamilyCapabilitiesUnderItsClass) {
    for (const bool split : {false, true}) {
        // Declared inside the loop and set before the connections are built, so that construction
        // and the later queries see the same flag value.
        FeatureFlagsScope flags;
        flags.Set(119, split);
        const ConnectionAttributes attrs = {
            {TString(DataConnection::attrServer), u"db.example"}
        };
        const RefCntPtr<DataConnection> connections[] = {MakeRefCnt<MySQLConnection>(attrs),
                                                         MakeRefCnt<AuroraConnection>(attrs),
                                                         MakeRefCnt<GoogleCloudSQLConnection>(attrs)};
        // Runs parallel to the connections array, so the two orders must be kept in step. The
        // first name also serves the base dialect check for all three connections, which are
        // expected to start on the same instance.
        const char16_t* classes[] = {u"mysql", u"aurora", u"googlecloudsql"};
        for (std::size_t i = 0; i < 3; ++i) {
            const DataConnection& c = *connections[i];
            EXPECT_EQ(c.GetConnectionAttribute(TString(DataConnection::attrClass)), TString(classes[i]));
            // The capability number is streamed into the message, since a bare failure inside the
            // loop would not tell which one is missing.
            for (int on : {9, 20, 21, 18, 22, 28, 48, 49, 58, 62, 63, 65, 66, 69, 71})
                EXPECT_TRUE(c.HasCapability(on)) << on;
            for (int off : {11, 27, 64, 83, 85, 87}) {
                // Being defined and being enabled are separate facts. These capabilities are
                // explicitly set to no, which differs from never having been set.
                EXPECT_TRUE(c.IsCapabilityDefined(off)) << off;
                EXPECT_FALSE(c.HasCapability(off)) << off;
            }
            // With the flag off the capability is not even defined, unlike the disabled ones
            // above.
            EXPECT_EQ(c.IsCapabilityDefined(CAP_SUPPORTS_SPLIT_FROM_LEFT), split);
            EXPECT_EQ(c.HasCapability(CAP_SUPPORTS_SPLIT_FROM_RIGHT), split);
            // Until connected, the 4.0 dialect of the class and no collation.
            EXPECT_EQ(c.GetBaseDialect(), MySQLBase4Dialect::Singleton(TString(classes[0])));
            EXPECT_TRUE(c.GetCollation().IsUnknown());
            // A clone has to stay within the MySQL family; the cast does not check that it has the
            // same leaf class. The temporary pointer keeps the clone alive until the comparison is
            // done.
            EXPECT_NE(dynamic_cast<MySQLBaseConnection*>(connections[i]->Clone().get()), nullptr);
        }
    }
}

TEST(MySQLConnection, CustomizationsOfTempTablesAndExtrasAreAllowed) {
    // Capability 11 is off by default, as the previous test shows, so finding it on below proves
    // that the customization string was applied.
    MySQLConnection c({
        {TString(DataConnection::attrProtocolCustomizations), u"CAP_CREATE_TEMP_TABLES=yes"}
    });
    for (int capability : {11, 20, 130, 278, 279, 280, 281, 283, 282})
        EXPECT_EQ(c.GetAllowableCustomizations().count(capability), 1u) << capability;
    EXPECT_EQ(
        c.GetAllowableAttributeCustomizations().count(TString(ODBCConstants::attrODBCConnectStringExtras)),
        1u);
    // The first check asks whether an override exists, the second what value results from it.
    EXPECT_TRUE(c.IsCapabilityCustomized(11));
    EXPECT_TRUE(c.HasCapability(11));
    // The call fills the set passed to it. Starting from an empty set lets the comparison also
    // catch names that should not be there.
    std::set<TString> names;
    c.GetAllowableProtocolCustomizations(names);
    EXPECT_EQ(names, SQLODBCProtocol::ListAllowableCustomizations());
    EXPECT_EQ(c.GetTestV1TablePrefix(), TString());
    EXPECT_EQ(c.GetMinimumSupportedVersion(), VersionNumber(0, 0, 0));
}

TEST(MySQLConnection, DialectsByServerAndDriverVersion) {
    const VersionNumber v40(4, 0, 0), v41(4, 1, 0), v50(5, 0, 0), d351(3, 51, 0), d51(5, 1, 0);
    EXPECT_EQ(MySQLConnection::DialectForServerVersion(v40), MySQL4Dialect::Singleton());
    // The boundary lies just above 4.1.0: that version still gets the 4.0 dialect, and 4.1.1 is
    // the first one here to get the 4.1 dialect.
    EXPECT_EQ(MySQLConnection::DialectForServerVersion(v41), MySQL4Dialect::Singleton());
    EXPECT_EQ(MySQLConnection::DialectForServerVersion(VersionNumber(4, 1, 1)), MySQL41Dialect::Singleton());
    // A null driver version means that it is not known, and the plain 4.1 dialect is chosen.
    // Driver 3.51 gives the same result, while 5.1 leads to the Unicode one.
    EXPECT_EQ(MySQLConnection::SelectDialect({}, v50, nullptr), MySQL41Dialect::Singleton());
    EXPECT_EQ(MySQLConnection::SelectDialect({}, v50, &d351), MySQL41Dialect::Singleton());
    EXPECT_EQ(MySQLConnection::SelectDialect({}, v50, &d51), MySQL41UnicodeDriverDialect::Singleton());
    // The server version is decided first: a new driver does not lift an old server to a 4.1
    // dialect.
    EXPECT_EQ(MySQLConnection::SelectDialect({}, v41, &d51), MySQL4Dialect::Singleton());
    EXPECT_EQ(MySQLConnection::SelectDialect({}, v40, &d51), MySQL4Dialect::Singleton());
}

TEST(MySQLConnection, DriverAndSSLAttributesNeverReachTheKeychain) {
    // Not const, because the extraction below edits the map it is given.
    ConnectionAttributes attrs = {
        {TString(DataConnection::attrServer),                u"db.example"             },
        {TString(DataConnection::attrPassword),              u"secret"                 },
        {TString(DataConnection::attrExpectedDriverVersion), u"MySQL ODBC 5.1 Driver"  },
        {TString(DataConnection::attrNativeODBCProtocol),    u"yes"                    },
        {TString(DataConnection::attrSSLMode),               u"require"                },
        {TString(DataConnection::attrSSLCert),               u"-----BEGIN CERTIFICATE-"},
    };
    // Works on both sides at once: the driver and SSL entries are erased from the argument and are
    // also absent from the returned map, while the password is handed back for the keychain.
    // Callers that still need the erased entries must copy them beforehand.
    const ConnectionAttributes keychain = MySQLBaseConnection::ExtractKeychainAttributes(attrs);
    for (std::u16string_view key :
         {DataConnection::attrExpectedDriverVersion, DataConnection::attrNativeODBCProtocol,
          DataConnection::attrSSLMode, DataConnection::attrSSLCert}) {
        EXPECT_EQ(attrs.count(TString(key)), 0u);
        EXPECT_EQ(keychain.count(TString(key)), 0u);
    }
    EXPECT_EQ(keychain.count(TString(DataConnection::attrPassword)), 1u);
}

TEST(MySQLConnection, IncompatibleDriverMessagesAreRecognisedWithRegardToCase) {
    // The message is found inside longer text, here after a two-character prefix.
    EXPECT_TRUE(MySQLConnection::IsIncompatibleDriverMessage(u"x Protocol mismatch; server version = 9"));
    EXPECT_TRUE(MySQLConnection::IsIncompatibleDriverMessage(
        u"Connection using old (pre-4.1.1) authentication protocol refused (client option "
        u"'secure_auth' enabled)"));
    EXPECT_TRUE(
        MySQLConnection::IsIncompatibleDriverMessage(u"Driver does not support server versions under 4.1.1"));
    // Lower-case wording is not recognised, so the driver's text must reach this check without any
    // case folding.
    EXPECT_FALSE(MySQLConnection::IsIncompatibleDriverMessage(u"protocol mismatch"));
    EXPECT_FALSE(MySQLConnection::IsIncompatibleDriverMessage(u"Access denied"));
}

TEST(MySQLRegistration, TheClassKindsHoldTheConnectorsOwnCallbacks) {
    // Kept in a named local because the references taken from it are used until the end of the
    // test.
    const ConnectorKindTable kinds = AllConnectorKinds();
    const ConnectorKind& mysql = kinds.Get(MySQLConstants::valueClassAttr);
    const ConnectorKind& aurora = kinds.Get(AuroraConstants::valueClassAttr);
    const ConnectorKind& cloud = kinds.Get(GoogleCloudSQLConstants::valueClassAttr);

    const ConnectionAttributes attrs = {
        {TString(DataConnection::attrServer), u"db.example"}
    };
    EXPECT_NE(dynamic_cast<MySQLConnection*>(mysql.factory(attrs).get()), nullptr);
    EXPECT_NE(dynamic_cast<AuroraConnection*>(aurora.factory(attrs).get()), nullptr);
    EXPECT_NE(dynamic_cast<GoogleCloudSQLConnection*>(cloud.factory(attrs).get()), nullptr);

    // A 4.0 server and a 5.1 driver are the telling inputs: MySQL chooses by them, while the
    // selectors of Aurora and Cloud SQL return their own dialect regardless.
    const VersionNumber v40(4, 0, 0), d51(5, 1, 0);
    EXPECT_EQ(mysql.versionSelector(v40), MySQL4Dialect::Singleton());
    EXPECT_EQ(mysql.driverSelector({}, VersionNumber(5, 5, 0), &d51),
              MySQL41UnicodeDriverDialect::Singleton());
    EXPECT_EQ(aurora.versionSelector(v40), AuroraDialect::Singleton());
    EXPECT_EQ(aurora.driverSelector({}, v40, nullptr), AuroraDialect::Singleton());
    EXPECT_EQ(cloud.versionSelector(v40), GoogleCloudSQLDialect::Singleton());
    EXPECT_EQ(cloud.driverSelector({}, v40, &d51), GoogleCloudSQLDialect::Singleton());

    // Comparing addresses proves that the table holds exactly this function and not a wrapper
    // around it.
    EXPECT_EQ(mysql.normaliser, &MySQLODBCProtocol::NormalizeConnectionInfo);
    EXPECT_EQ(mysql.bitness, &MySQLODBCProtocol::GetDriverBitness);
    // The counts pin the driver lists, so adding or removing a driver for a class means changing
    // them here.
    EXPECT_EQ(mysql.driverEnumerator({}).size(), 4u);
    EXPECT_EQ(aurora.driverEnumerator({}).size(), 3u);
    EXPECT_EQ(cloud.driverEnumerator({}).size(), 3u);
    // One shared extractor means that the stripping of driver and SSL entries tested above holds
    // for all three classes.
    for (const ConnectorKind* kind : {&mysql, &aurora, &cloud})
        EXPECT_EQ(kind->keychainExtractor, &MySQLBaseConnection::ExtractKeychainAttributes);
    // The database callbacks for MySQL and Aurora only.
    EXPECT_EQ(mysql.database.create, &MySQLBaseODBCProtocol::CreateDatabase);
    EXPECT_EQ(aurora.database.remove, &MySQLBaseODBCProtocol::DeleteDatabase);
    // Aurora takes this callback from the general Protocol class, although its create and remove
    // callbacks come from the MySQL family.
    EXPECT_EQ(aurora.database.configure, &Protocol::ConfigureDatabase);
    // Null marks an operation that the class does not offer, so code using the table has to test
    // the pointer before calling it.
    EXPECT_EQ(cloud.database.create, nullptr);
    EXPECT_EQ(cloud.database.remove, nullptr);
}

} // namespace
