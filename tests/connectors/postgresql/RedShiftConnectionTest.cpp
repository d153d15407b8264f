// The Redshift connection over a scripted protocol: capabilities with and without the split flag, the
// one dialect, the driver check of the connect, the single-node customization, the collation, relations
// with and without custom SQL, no indexes and the keychain extractor.
#include "connectors/postgresql/RedShiftConnection.h"

#include "FamilyDrivers.h"
#include "ScriptedFamilyProtocol.h"
#include "connectors/postgresql/RedShiftDialect.h"
#include "connectors/postgresql/RedShiftDriverResolver.h"
#include "connectors/postgresql/RedShiftProtocol.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/SQLJoinRelation.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"
#include "platform/zyndata/SQLUnionRelation.h"
#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <gtest/gtest.h>

namespace {

// This name serves twice: the scripted protocol is registered under it, and the connection is
// expected to report it as its class attribute.
const TString kClass(RedShiftConstants::valueClassAttr);
const TString kUnicode(PostgreSQLConstants::sDriverNameUnicode);

class RedShiftConnectionTest : public testing::Test {
protected:
    // Registration is needed once for the suite because it is keyed by the class name, which stays
    // the same in every test here.
    static void SetUpTestSuite() { RegisterScriptedFamilyProtocol(kClass); }
    // The resolver keeps the result of its driver search in static state. Without a reset on both
    // sides, a driver found in one test would still be reported in the next, whatever that test
    // installs.
    void SetUp() override { RedShiftDriverResolver::ResetForTests(); }
    void TearDown() override { RedShiftDriverResolver::ResetForTests(); }

    // Builds a connection that is not yet connected, so a test can start a log capture or change
    // the driver list before it calls Connect. The driver version given here is the one the
    // connect checks against the minimum.
    static RefCntPtr<RedShiftConnection> Make(const TString& driverVersion, ConnectionAttributes extra = {}) {
        ConnectionAttributes attrs = {
            {u"server",              u"rs.example"},
            {kTestVersionAttr,       u"8.0.2"     },
            {kTestDriverVersionAttr, driverVersion},
        };
        // Assignment through the index lets an extra attribute replace a default of the same key,
        // where an insert would keep the default.
        for (auto& [key, value] : extra)
            attrs[key] = value;
        return MakeRefCnt<RedShiftConnection>(attrs);
    }

    // The default list holds one PostgreSQL driver, a name the minimum-version rule applies to.
    // googletest builds a new fixture for each test, so a list installed by one test is not
    // carried in this member to the next.
    FamilyDrivers m_drivers{{{kUnicode}}};
};

TEST_F(RedShiftConnectionTest, AnnouncesItsCapabilitiesWithTheSplitFlagOrWithout) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        FeatureFlagsScope flags;
        // The flag is set before the connection is made, so it already holds while the constructor
        // runs.
        FeatureFlags::Get().Set(119, flag);
        auto connection = Make(u"13.2");
        // The whole map is compared, so a capability that is added or dropped fails the test just
        // as a changed value does.
        std::map<int, bool> expected = {
            {9,   true },
            {20,  true },
            {21,  true },
            {11,  true },
            {129, true },
            {22,  true },
            {27,  false},
            {28,  true },
            {41,  false},
            {48,  true },
            {49,  true },
            {58,  true },
            {62,  true },
            {69,  true },
            {74,  true },
            {75,  true },
            {130, false},
            {54,  true },
            {50,  false},
            {65,  true },
        };
        // Without the flag, 329 and 330 must be absent from the map. An entry of false would not
        // do, because map equality tells a missing key from a false one.
        if (flag) {
            expected[329] = true;
            expected[330] = false;
        }
        EXPECT_EQ(connection->GetCapabilities(), expected);
        // Make passes no class attribute, so this value has to come from the connection itself.
        EXPECT_EQ(connection->GetConnectionAttribute(u"class"), kClass);
    }
}

TEST_F(RedShiftConnectionTest, ConnectsWithTheOneDialectWhenTheDriverIsRecentEnough) {
    auto connection = Make(u"13.02.0000");
    // The capture starts before Connect because the line it looks for is written during the
    // connect.
    LogCapture log;
    connection->Connect();
    EXPECT_EQ(connection->GetBaseDialect(), RedShiftDialect::Singleton());
    EXPECT_TRUE(log.Contains(u"Connected to RedShift version \"8.0.2\", recognized as \"8.0.2\""));
    EXPECT_TRUE(connection->HasCapability(CAP_CREATE_TEMP_TABLES));
    // With a PostgreSQL driver the capability is left undefined on the protocol, which is a
    // different state from being defined as false.
    EXPECT_FALSE(connection->GetProtocol()->IsCapabilityDefined(RedShiftProtocol::kCapabilityAmazonDriver));
    // Versions below, at and above 8.0.2 give the same singleton, so the server version plays no
    // part in the choice.
    for (const char16_t* version : {u"7.0", u"8.0.2", u"9.9"})
        EXPECT_EQ(RedShiftConnection::GetBaseDialect(VersionNumber(version, u'.', u'-')),
                  RedShiftDialect::Singleton());
}

TEST_F(RedShiftConnectionTest, AnAmazonDriverGetsItsCapabilityOnTheProtocol) {
    // Both drivers are present and the Amazon name wins. No reset is needed after the install,
    // since SetUp cleared the record and nothing has searched since. Version 1.0 connects although
    // it is far below 9.3.400, because the minimum holds for PostgreSQL names only.
    m_drivers.Install({{TString(RedShiftConstants::sAmazonDriver64)}, {kUnicode}});
    auto connection = Make(u"1.0");
    connection->Connect();
    EXPECT_TRUE(connection->GetProtocol()->HasCapability(RedShiftProtocol::kCapabilityAmazonDriver));
}

TEST_F(RedShiftConnectionTest, ATooOldOrMissingDriverFailsTheConnect) {
    // The first round finds the PostgreSQL driver at 9.3.300, below the required 9.3.400. The
    // second finds no known name at all, and an empty name is unsupported at any version. Both
    // must end in the same exception and text.
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        if (missing)
            m_drivers.Install({{u"Other"}});
        // The first round has loaded the resolver's record, so without this reset the second round
        // would still see the PostgreSQL driver.
        RedShiftDriverResolver::ResetForTests();
        auto connection = Make(u"9.3.300");
        LogCapture log;
        try {
            connection->Connect();
            // FAIL records the failure and returns from the test; it does not throw, so the
            // handler below is not entered.
            FAIL() << "connected";
        } catch (const DataSourceException& e) {
            EXPECT_EQ(e.GetType(), DataSourceExceptionType::NoDriver);
            // This is an ASSERT because the next checks index the first two messages.
            ASSERT_GE(e.GetMessages().size(), 2u);
            EXPECT_EQ(e.GetMessages()[0], LookupTFmtStr(3926).arg(TString(u"rs.example")).ToString());
            const TString text = LookupTFmtStr(7203)
                                     .arg(TString(u"9.3.400"))
                                     .arg(LookupTStr(76))
                                     .arg(TString(u"9.3.300"))
                                     .arg(LookupTStr(5903))
                                     .ToString();
            EXPECT_EQ(e.GetMessages()[1], text);
            EXPECT_TRUE(log.Contains(text));
        }
        EXPECT_FALSE(connection->IsConnected());
    }
}

TEST_F(RedShiftConnectionTest, CustomizationsCollationAndKeychain) {
    auto connection = Make(u"13.2");
    std::set<TString> names;
    connection->GetAllowableProtocolCustomizations(names);
    // The expected set is the general ODBC list plus a single name, so any other addition or
    // omission shows up.
    std::set<TString> expected = SQLODBCProtocol::ListAllowableCustomizations();
    expected.insert(DataSourceCapabilityNames::Singleton().GetName(RedShiftProtocol::kCapabilitySingleNode));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(connection->GetCollation(), GetBinaryCollation());

    ConnectionAttributes attrs = {
        {u"class",                                   kClass},
        {TString(RedShiftConstants::attrSingleNode), u"yes"},
        {TString(DataConnection::attrPassword),      u"pw" },
    };
    // The extractor changes the map it is given: the single-node attribute is gone afterwards.
    // What it returns must equal the general extraction run on the attributes that remain.
    const ConnectionAttributes keychain = RedShiftConnection::ExtractKeychainAttributes(attrs);
    EXPECT_EQ(attrs.count(TString(RedShiftConstants::attrSingleNode)), 0u);
    EXPECT_EQ(keychain, ValidatingConnector::ExtractUnknownKeychainAttributes(attrs));
}

TEST_F(RedShiftConnectionTest, CustomSQLAnywhereInTheTreeKeepsTheRelationFromTheRewriter) {
    const SQLRelationRef a = MakeRefCnt<SQLTableRelation>(u"A", QualifiedName(u"s", u"a"));
    const SQLRelationRef b = MakeRefCnt<SQLTableRelation>(u"B", QualifiedName(u"s", u"b"));
    const SQLRelationRef text = MakeRefCnt<SQLTextRelation>(u"Q", u"SELECT 1");
    const SQLRelationRef join = MakeRefCnt<SQLJoinRelation>(SQL_JOIN_INNER, a, b, QueryExpressionRef());
    // The text relation is a direct child of this join, while the union below holds it next to a
    // join that has none. One such leaf is enough to turn the answer to false for the whole tree.
    const SQLRelationRef joinText = MakeRefCnt<SQLJoinRelation>(SQL_JOIN_LEFT, a, text, QueryExpressionRef());
    const SQLRelationRef unionText = MakeRefCnt<SQLUnionRelation>(u"U", join, text, true);
    EXPECT_TRUE(RedShiftConnection::HoldsNoCustomSQL(*a));
    EXPECT_TRUE(RedShiftConnection::HoldsNoCustomSQL(*join));
    EXPECT_FALSE(RedShiftConnection::HoldsNoCustomSQL(*text));
    EXPECT_FALSE(RedShiftConnection::HoldsNoCustomSQL(*joinText));
    EXPECT_FALSE(RedShiftConnection::HoldsNoCustomSQL(*unionText));

    auto connection = Make(u"13.2");
    LogCapture log;
    // The text relation has to be set first. The log is not cleared between the two calls, so the
    // absence check would fail once the join had logged its message.
    connection->SetRelation(text);
    EXPECT_FALSE(log.Contains(u"SQLMetadataRewriter not found"));
    EXPECT_EQ(connection->GetRelation(), text);
    // The join holds no custom SQL, so the rewriter is looked up. None is found here, which is
    // logged, and the relation is still stored as given.
    connection->SetRelation(join);
    EXPECT_TRUE(log.Contains(u"RedShiftConnection::SetRelation: SQLMetadataRewriter not found."));
    EXPECT_EQ(connection->GetRelation(), join);

    // Names without a relation pass unchanged and ask for no rewriter.
    auto fresh = Make(u"13.2");
    // The log still contains the message from the join above, which would make the next absence
    // check fail.
    log.Clear();
    fresh->SetRelationNames(std::map<QualifiedName, QualifiedName>{
        {QualifiedName(u"A"), QualifiedName(u"s", u"a")}
    });
    EXPECT_FALSE(log.Contains(u"SQLMetadataRewriter"));
    EXPECT_EQ(fresh->GetRelationNames(), (SQLConnection::RelationNames{
                                             {u"A", u"s.a"}
    }));
}

TEST_F(RedShiftConnectionTest, NoTableIsEverIndexed) {
    auto connection = Make(u"13.2");
    connection->Connect();
    // The statement list is static and the connect may have added to it. Clearing it here leaves
    // only what the index call sends.
    ScriptedFamilyProtocol::ClearStatements();
    connection->IndexTableImpl(QualifiedName(u"t"),
                               {MetadataRecord(MetadataRecord::MC_COLUMN, u"a", 3, DT_INTEGER)});
    EXPECT_TRUE(ScriptedFamilyProtocol::Statements().empty());
}

} // namespace
