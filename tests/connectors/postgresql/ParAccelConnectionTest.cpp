// The ParAccel connection over a scripted protocol: the dialect and the temporary-table capabilities by
// server version, the collation from lc_collate, the join-flag alias, the insert attributes and the
// keychain extractor.
#include "connectors/postgresql/ParAccelConnection.h"

#include "ScriptedFamilyProtocol.h"
#include "connectors/postgresql/ParAccel30Dialect.h"
#include "connectors/postgresql/ParAccel35Dialect.h"
#include "connectors/postgresql/ParAccel40Dialect.h"
#include "connectors/postgresql/ParAccelDialect.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/ValidatingConnector.h"

#include <gtest/gtest.h>

namespace {

// Drives the ParAccel connection without a server, through a scripted protocol registered under
// its class name. The connection attributes carry the script: one gives the server version,
// another the collation or its failure. Connecting turns the version into a dialect and a set of
// capabilities, and loading the metadata afterwards finds the collation. The statements the script
// has seen are shared by all its protocols, so they must be cleared before a connect that is to be
// examined.
const TString kClass(ParAccelConstants::valueClassAttr);

class ParAccelConnectionTest : public testing::Test {
protected:
    // Must run before the first Make, as the connections find the scripted protocol by this class.
    static void SetUpTestSuite() { RegisterScriptedFamilyProtocol(kClass); }

    // Returns the connection unconnected, so a test can look at its state before and after
    // Connect. An extra attribute replaces a default with the same key, which is how the collation
    // query is made to fail.
    static RefCntPtr<ParAccelConnection> Make(const TString& version, ConnectionAttributes extra = {}) {
        ConnectionAttributes attrs = {
            {u"server",        u"pa.example" },
            {kTestVersionAttr, version       },
            {kTestCollateAttr, u"fr_FR.UTF-8"},
        };
        for (auto& [key, value] : extra)
            attrs[key] = value;
        return MakeRefCnt<ParAccelConnection>(attrs);
    }
};

TEST_F(ParAccelConnectionTest, DialectAndTemporaryTablesByServerVersion) {
    struct Case {
        const char16_t* version;
        const BaseDialect* dialect;
        bool probes;
    };
    const Case cases[] = {
        {u"2.9.9.9", ParAccelDialect::Singleton(),   true },
        {u"3.0.0.0", ParAccel30Dialect::Singleton(), true },
        {u"3.4.9.9", ParAccel30Dialect::Singleton(), true },
        {u"3.5.0.0", ParAccel35Dialect::Singleton(), false},
        {u"3.9.0.0", ParAccel35Dialect::Singleton(), false},
        {u"4.0.0.0", ParAccel40Dialect::Singleton(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TString(c.version).toStdString());
        // Checks the version lookup by itself first, so a wrong choice can be told from a connect
        // that fails to apply it.
        EXPECT_EQ(ParAccelDialectForVersion(VersionNumber(c.version, u'.', u'-')), c.dialect);
        auto connection = Make(c.version);
        // Until Connect has learned the server version, the connection works with the base dialect
        // whatever the version attribute says.
        EXPECT_EQ(connection->GetBaseDialect(), ParAccelDialect::Singleton());
        // Without this, a probe recorded for an earlier version would still be in the list and
        // would be counted for this one.
        ScriptedFamilyProtocol::ClearStatements();
        LogCapture log;
        connection->Connect();
        EXPECT_EQ(connection->GetBaseDialect(), c.dialect);
        EXPECT_TRUE(log.Contains(u"Connected to ParAccel version \"" + TString(c.version) +
                                 u"\", recognized as \"" +
                                 VersionNumber(c.version, u'.', u'-').GetAsString() + u"\""));
        // The protocol has a definite answer for this capability, and the answer is no; an
        // undefined capability would fail the first check.
        EXPECT_TRUE(connection->GetProtocol()->IsCapabilityDefined(CAP_SELECT_INTO));
        EXPECT_FALSE(connection->GetProtocol()->HasCapability(CAP_SELECT_INTO));
        bool probed = false;
        for (const TString& sql : ScriptedFamilyProtocol::Statements())
            probed = probed || sql.contains(u"CHECKTEMP");
        // Servers before 3.5 are asked with a trial statement whether they can create temporary
        // tables. From 3.5 on no such statement is sent and the capabilities are set from the
        // version alone.
        EXPECT_EQ(probed, c.probes);
        if (c.probes) {
            EXPECT_TRUE(connection->HasCapability(CAP_CREATE_TEMP_TABLES));
            EXPECT_FALSE(connection->HasCapability(63));
        } else {
            EXPECT_FALSE(connection->HasCapability(CAP_CREATE_TEMP_TABLES));
            // Of these, 63, 73 and 75 are announced as off before the connect, and 64 and 65 are
            // not announced at all, so the connect itself has turned them on.
            for (int on : {63, 64, 65, 73, 75})
                EXPECT_TRUE(connection->HasCapability(on)) << on;
            // 20 is announced as on before the connect, so here it has been withdrawn; 21 was off
            // from the start.
            for (int off : {20, 21})
                EXPECT_FALSE(connection->HasCapability(off)) << off;
        }
    }
}

TEST_F(ParAccelConnectionTest, AnnouncesItsCapabilities) {
    const std::map<int, bool> expected = {
        {9,  true },
        {20, true },
        {21, false},
        {11, true },
        {56, false},
        {22, true },
        {28, true },
        {41, false},
        {48, true },
        {49, true },
        {58, true },
        {62, true },
        {63, false},
        {71, true },
        {69, true },
        {73, false},
        {74, true },
        {75, false},
    };
    EXPECT_EQ(Make(u"4.0.0.0")->GetCapabilities(), expected);
}

TEST_F(ParAccelConnectionTest, CollationFromLcCollateAfterTheMetadata) {
    auto connection = Make(u"4.0.0.0");
    connection->Connect();
    // Opened after Connect, so the collation message has to come from LoadMetadata.
    LogCapture log;
    MetadataRecordList columns;
    connection->LoadMetadata(columns);
    EXPECT_EQ(connection->GetCollation(), ParAccelDialect::Singleton()->CollationFromLocale(u"fr_FR.UTF-8"));
    EXPECT_TRUE(log.Contains(u"Server collation \"fr_FR.UTF-8\" recognized as "));
    // The clone has the collation at once, without loading metadata of its own.
    EXPECT_EQ(connection->Clone()->GetCollation(), connection->GetCollation());

    // With this value the script refuses the collation query. LoadMetadata must still return
    // normally, leave one warning and fall back to the collation of en-US.
    auto failing = Make(u"4.0.0.0", {
                                        {kTestCollateAttr, u"fail"}
    });
    failing->Connect();
    // Removes the lines of the second Connect, so that the single warning counted below belongs to
    // the metadata load.
    log.Clear();
    failing->LoadMetadata(columns);
    const auto warnings = log.LinesAt(3);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, TString(u"ParAccelConnection:  Unable to discover collation."));
    EXPECT_EQ(failing->GetCollation(), ParAccelDialect::Singleton()->CollationFromLocale(u"en-US"));
}

TEST_F(ParAccelConnectionTest, JoinFlagInsertsAndKeychain) {
    auto connection = Make(u"4.0.0.0");
    EXPECT_EQ(connection->JoinFlagAlias(), TString(u"veltara_join_flag"));
    const ConnectionAttributes given = {
        {TString(ParAccelConnection::attrTransaction), u"no"  },
        {TString(ParAccelConnection::attrTxnMaxMsec),  u"5"   },
        {u"other",                                     u"kept"},
    };
    // Works on a copy. The two transaction settings are forced, so "no" becomes "yes" and 5
    // becomes 10000, while other keys pass through and the caller's map stays as it was.
    const ConnectionAttributes sent = ParAccelConnection::InsertAttributes(given);
    EXPECT_EQ(LookupString(sent, TString(ParAccelConnection::attrTransaction)), TString(u"yes"));
    EXPECT_EQ(LookupString(sent, TString(ParAccelConnection::attrTxnMaxMsec)), TString(u"10000"));
    EXPECT_EQ(LookupString(sent, u"other"), TString(u"kept"));
    EXPECT_EQ(LookupString(given, TString(ParAccelConnection::attrTransaction)), TString(u"no"));

    ConnectionAttributes attrs = {
        {u"class",                                        kClass},
        {TString(DataConnection::attrNativeODBCProtocol), u"yes"},
        {TString(DataConnection::attrPassword),           u"pw" },
    };
    // Takes the map by reference and removes the native ODBC attribute from it.
    const ConnectionAttributes keychain = ExtractParAccelKeychainAttributes(attrs);
    EXPECT_EQ(attrs.count(TString(DataConnection::attrNativeODBCProtocol)), 0u);
    // Compared on the map that has already been trimmed: apart from that removal, the result is
    // the same as the platform's general extractor gives.
    EXPECT_EQ(keychain, ValidatingConnector::ExtractUnknownKeychainAttributes(attrs));
}

} // namespace
