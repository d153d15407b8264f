// The Greenplum connection over a scripted protocol: capabilities, the one dialect, the connect line
// and failure, the collation read before the metadata, customizations and the keychain extractor.
#include "connectors/postgresql/GreenplumConnection.h"

#include "ScriptedFamilyProtocol.h"
#include "connectors/postgresql/GreenplumDialect.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <gtest/gtest.h>

namespace {

// The tests connect to no server: Make puts the answers of the scripted protocol, such as the
// version, the locale and a statement that has to fail, into the connection attributes. Connect
// then picks the dialect and probes capabilities, and a later LoadMetadata reads the collation.
// The checks look at the connection's state, the captured log and the statements the protocol
// recorded. That record is static and shared by all connections, so it is cleared before a Connect
// whose statements are examined.
const TString kClass(GreenplumConstants::valueClassAttr);

class GreenplumConnectionTest : public testing::Test {
protected:
    // Runs once for the whole suite, before the first connection is made.
    static void SetUpTestSuite() { RegisterScriptedFamilyProtocol(kClass); }

    // Returns a connection that is not yet connected. Entries in extra replace the defaults of the
    // same key, so passing kTestCollateAttr as "fail" removes the German locale.
    static RefCntPtr<GreenplumConnection> Make(const TString& version, ConnectionAttributes extra = {}) {
        ConnectionAttributes attrs = {
            {u"server",        u"gp.example" },
            {kTestVersionAttr, version       },
            {kTestCollateAttr, u"de_DE.UTF-8"},
        };
        for (auto& [key, value] : extra)
            attrs[key] = value;
        return MakeRefCnt<GreenplumConnection>(attrs);
    }
};

TEST_F(GreenplumConnectionTest, AnnouncesItsCapabilitiesWhateverTheServer) {
    auto connection = Make(u"8.2.15");
    // Make passes no class, so the value found here was set by the connection itself.
    EXPECT_EQ(connection->GetConnectionAttribute(u"class"), kClass);
    // The whole map is compared, so a missing or an additional entry fails too, and an entry with
    // false is not the same as no entry. It is read before any Connect.
    const std::map<int, bool> expected = {
        {9,  true },
        {20, true },
        {21, true },
        {11, true },
        {56, false},
        {22, true },
        {28, true },
        {41, false},
        {48, true },
        {49, true },
        {58, true },
        {62, true },
        {63, true },
        {65, true },
        {66, true },
        {69, true },
        {73, false},
        {74, true },
        {75, false},
    };
    EXPECT_EQ(connection->GetCapabilities(), expected);
}

TEST_F(GreenplumConnectionTest, ConnectsWithGreenplumsDialectForEveryVersionAndProbes) {
    for (const char16_t* version : {u"8.2.15 (Greenplum Database 4.3.8.1 build 1)", u"9.4.24", u"7.0"}) {
        SCOPED_TRACE(TString(version).toStdString());
        auto connection = Make(version);
        LogCapture log;
        // Without this, the probe recorded for the previous version could satisfy the search
        // below.
        ScriptedFamilyProtocol::ClearStatements();
        connection->Connect();
        EXPECT_EQ(connection->GetBaseDialect(), GreenplumDialect::Singleton());
        // The expected text is built with VersionNumber from the same string, so the log check
        // follows its parsing and formatting instead of repeating them by hand.
        const TString recognized = VersionNumber(version, u'.', u' ').GetAsString();
        EXPECT_TRUE(log.Contains(u"Connected to Greenplum version \"" + TString(version) +
                                 u"\", recognized as \"" + recognized + u"\""));
        EXPECT_TRUE(connection->HasCapability(CAP_SELECT_INTO));
        EXPECT_TRUE(connection->HasCapability(CAP_CREATE_TEMP_TABLES));
        // Shows that the capability rests on a probe statement that was sent, not merely on a
        // fixed value.
        bool probedInto = false;
        for (const TString& sql : ScriptedFamilyProtocol::Statements())
            probedInto = probedInto || sql.contains(u"(SELECT 1 AS COL) AS CHECKTEMP");
        EXPECT_TRUE(probedInto);
    }
}

TEST_F(GreenplumConnectionTest, AFailedProbeStatementLeavesTheCapabilityOff) {
    // CHECKTEMP is the alias inside the probe statement, so it is the probe that fails. Connect
    // itself still has to succeed.
    auto connection = Make(u"8.2.15", {
                                          {kTestFailOnAttr, u"CHECKTEMP"}
    });
    connection->Connect();
    EXPECT_FALSE(connection->HasCapability(CAP_SELECT_INTO));
}

TEST_F(GreenplumConnectionTest, ACreatorFailureBecomesTheConnectFailureWithTheServerName) {
    // Uses a class name of its own, so the scripted protocol registered for kClass stays in place
    // for the other tests.
    Protocol::RegisterProtocol(
        u"greenplum-failing",
        [](const ConnectionAttributes&) -> ProtocolRef {
            throw DataSourceException(u"password authentication failed",
                                      DataSourceExceptionType::IncorrectPassword);
        },
        nullptr, nullptr, nullptr);
    auto connection = MakeRefCnt<GreenplumConnection>(ConnectionAttributes{
        {u"server", u"gp.example"}
    });
    // The class is set after construction, because the connection gives itself its own class.
    connection->SetConnectionAttribute(u"class", u"greenplum-failing");
    try {
        connection->Connect();
        // Without this line a Connect that did not throw would skip the checks in the handler.
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        // The first message is the connector's own, with the server name filled in, while the type
        // is still the one the creator threw.
        EXPECT_EQ(e.GetMessages().front(), LookupTFmtStr(3926).arg(TString(u"gp.example")).ToString());
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::IncorrectPassword);
    }
    EXPECT_FALSE(connection->IsConnected());
}

TEST_F(GreenplumConnectionTest, ReadsTheCollationBeforeTheMetadataAndFallsBackToEnUS) {
    auto connection = Make(u"8.2.15");
    connection->Connect();
    // Connect leaves the collation unknown; it is LoadMetadata that reads it.
    EXPECT_TRUE(connection->GetCollation().IsUnknown());
    LogCapture log;
    MetadataRecordList columns;
    connection->LoadMetadata(columns);
    EXPECT_EQ(connection->GetCollation(), GreenplumDialect::Singleton()->CollationFromLocale(u"de_DE.UTF-8"));
    EXPECT_TRUE(log.Contains(u"Server collation \"de_DE.UTF-8\" recognized as "));
    // A clone carries the collation already found.
    EXPECT_EQ(connection->Clone()->GetCollation(), connection->GetCollation());

    auto failing = Make(u"8.2.15", {
                                       {kTestCollateAttr, u"fail"}
    });
    failing->Connect();
    // Drops the lines of the first connection, so the message below can only come from the failing
    // one.
    log.Clear();
    // A failed collation query must not make the metadata load throw.
    failing->LoadMetadata(columns);
    ASSERT_FALSE(log.LinesAt(2).empty());
    bool logged = false;
    for (const auto& line : log.LinesAt(2))
        logged = logged || line.text == u"GreenplumConnection:  Unable to discover collation.";
    EXPECT_TRUE(logged);
    EXPECT_EQ(failing->GetCollation(), GreenplumDialect::Singleton()->CollationFromLocale(u"en-US"));
}

TEST_F(GreenplumConnectionTest, CustomizationsAndKeychainKeepTheirOwnKeys) {
    auto connection = Make(u"8.2.15");
    const std::set<int>& allowable = connection->GetAllowableCustomizations();
    EXPECT_TRUE(allowable.count(CAP_CREATE_TEMP_TABLES));
    EXPECT_TRUE(allowable.count(20));
    EXPECT_TRUE(
        connection->GetAllowableAttributeCustomizations().count(ODBCConstants::attrODBCConnectStringExtras));
    // The stale name has to be gone afterwards: the call replaces the set instead of adding to it.
    std::set<TString> names = {u"stale"};
    connection->GetAllowableProtocolCustomizations(names);
    EXPECT_EQ(names, SQLODBCProtocol::ListAllowableCustomizations());

    ConnectionAttributes attrs = {
        {u"class",                                           kClass       },
        {TString(DataConnection::attrExpectedDriverVersion), u"DataDirect"},
        {TString(DataConnection::attrNativeODBCProtocol),    u"yes"       },
        {TString(DataConnection::attrPassword),              u"secret"    },
    };
    // The extractor also changes its argument: it erases the expected driver version and the
    // native protocol flag from attrs, and the comparison below runs on what is left.
    const ConnectionAttributes keychain = GreenplumKeychainAttributeExtractor(attrs);
    EXPECT_EQ(attrs.count(TString(DataConnection::attrExpectedDriverVersion)), 0u);
    EXPECT_EQ(attrs.count(TString(DataConnection::attrNativeODBCProtocol)), 0u);
    EXPECT_EQ(keychain, ValidatingConnector::ExtractUnknownKeychainAttributes(attrs));
    EXPECT_EQ(LookupString(keychain, TString(DataConnection::attrPassword)), TString(u"secret"));
    EXPECT_EQ(GreenplumDialectByVersion(VersionNumber(4, 3, 0)), GreenplumDialect::Singleton());
}

} // namespace
