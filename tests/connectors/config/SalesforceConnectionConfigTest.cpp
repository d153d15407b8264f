// The Salesforce configuration: the standard connections of the document, built once each on the
// live connection; tables the live connection does not offer are marked; an API version for
// connections without one; incremental refreshes for the data sources it creates.

#include "connectors/config/SalesforceConnectionConfig.h"

#include "ConfigFixture.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyndata/SQLJoinRelation.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

// Checks the Salesforce configuration through real objects: this helper fixes the class attribute,
// overwriting one a caller passes, wraps the attributes in a data source and builds the
// configuration on it. The tests then ask it for standard connections, API version, refresh
// settings and table lists. What lies outside the configuration, such as the options document,
// table listings, feature flags and data source registry, is replaced before the call that depends
// on it. Zero is the success code of the calls checked here.
RefCntPtr<SalesforceConnectionConfig> Make(ConnectionAttributes attrs = {}) {
    attrs[u"class"] = u"salesforce";
    return MakeRefCnt<SalesforceConnectionConfig>(MakeDataSource(attrs));
}

TEST(SalesforceConnectionConfig, OffersTheStandardConnectionsOfTheDocument) {
    const auto config = Make();
    EXPECT_TRUE(config->ShouldEnumerateStandardConnections());
    // The list starts with an entry so that the comparison below shows it is replaced; an
    // appending call would leave "stale" in front.
    std::vector<TString> names{u"stale"};
    EXPECT_EQ(config->EnumerateStandardConnections(names), 0);
    EXPECT_EQ(names, (std::vector<TString>{u"Accounts", u"Opportunities", u"Leads", u"Cases"}));
    EXPECT_EQ(config->GetDefaultServerName(), u"login.salesforce.com");
}

TEST(SalesforceConnectionConfig, ADocumentWithoutStandardConnectionsOffersNone) {
    TempDir dir;
    // Set before the configuration is made, so the empty document is in place whenever it is read.
    // The folder is declared first and so outlives the variable that points into it.
    ScopedEnv env("ZYN_OPTION_SalesforceStandardConnections",
                  dir.WriteFile("standard.xml", "<standard-connections/>").string());
    const auto config = Make();
    EXPECT_FALSE(config->ShouldEnumerateStandardConnections());
    std::vector<TString> names;
    config->EnumerateStandardConnections(names);
    EXPECT_TRUE(names.empty());
}

TEST(SalesforceConnectionConfig, AStandardConnectionIsBuiltOnceAndAnUnknownNameGivesNone) {
    const auto config = Make();
    const SQLRelationRef first = config->GetStandardConnectionSQLRelation(u"Opportunities");
    ASSERT_TRUE(first);
    // Asking again must give the very relation of the first call, not an equal one built anew.
    EXPECT_EQ(config->GetStandardConnectionSQLRelation(u"Opportunities"), first);
    // Opportunity joined to Account, then to the owner.
    ASSERT_EQ(first->GetKind(), SQLRelation::Join);
    // The cast is unchecked and relies on the assertion on the kind above, which ends the test for
    // anything but a join.
    const auto& join = static_cast<const SQLJoinRelation&>(*first);
    EXPECT_EQ(join.GetJoinType(), SQL_JOIN_LEFT);
    // The owner's table is the right side of the outermost join, so the join of Opportunity and
    // Account has to be its left side.
    EXPECT_EQ(static_cast<const SQLTableRelation&>(*join.GetRightRelation()).GetTableName(),
              QualifiedName(u"User"));
    EXPECT_FALSE(config->GetStandardConnectionSQLRelation(u"Nothing"));
    // Asked twice on purpose: a failed first lookup must not leave something behind that the
    // second one returns.
    EXPECT_FALSE(config->GetStandardConnectionSQLRelation(u"Nothing"));
}

TEST(SalesforceConnectionConfig, WithoutASQLConnectionNoRelationIsGiven) {
    // This is a plain DataConnection and not an SQL one, so even a name the document knows has
    // nothing to build a relation on.
    auto dataSource = MakeRefCnt<DataSource>(u"ds", MakeRefCnt<DataConnection>(ConnectionAttributes{}));
    const auto config = MakeRefCnt<SalesforceConnectionConfig>(dataSource);
    EXPECT_FALSE(config->GetStandardConnectionSQLRelation(u"Accounts"));
}

TEST(SalesforceConnectionConfig, InitGivesTheDefaultAPIVersionOnlyWhenThereIsNone) {
    const auto none = Make();
    // The version is filled in by Init, so the attribute is read only after it. The second
    // configuration shows that a value already there is kept.
    none->Init(MakeRefCnt<DSConnectorParams>());
    EXPECT_EQ(none->GetConnectionAttribute(u"remote-api-version"), u"41.0");
    const auto own = Make({
        {u"remote-api-version", u"29.0"}
    });
    own->Init(MakeRefCnt<DSConnectorParams>());
    EXPECT_EQ(own->GetConnectionAttribute(u"remote-api-version"), u"29.0");
}

TEST(SalesforceConnectionConfig, ACreatedDataSourceRefreshesIncrementally) {
    // The registry is shared by the whole process: it is emptied before the class is registered
    // and again afterwards, so that this registration does not reach other tests.
    RegisterDataSources::ResetForTests();
    PlainClassRegistrar({u"salesforce"}).RegisterAll();
    const auto config = Make();
    EXPECT_EQ(config->CreateDataSource(nullptr), 0);
    EXPECT_EQ(
        LookupString(config->GetConnectionStates().GetExtractRefreshAttributes(), u"incremental-updates"),
        u"true");
    RegisterDataSources::ResetForTests();

    // With no data source the call must fail and leave the refresh attributes empty; an attribute
    // written before the failure would show up here.
    const auto orphan = MakeRefCnt<SalesforceConnectionConfig>(nullptr);
    EXPECT_NE(orphan->CreateDataSource(nullptr), 0);
    EXPECT_TRUE(orphan->GetConnectionStates().GetExtractRefreshAttributes().empty());
}

TEST(SalesforceConnectionConfig, TablesTheLiveConnectionDoesNotOfferAreMarked) {
    const QualifiedName account(u"Account");
    const QualifiedName history(u"AccountHistory");
    // The listing gives both; asked itself, the connection offers only the account.
    TableListingScope tables(u"salesforce", {
                                                {account, history},
                                                {account      }
    });
    FeatureFlagsScope flags;
    // With the flag off the listing is compared with what the connection itself offers; the next
    // test turns it on.
    flags.Set(SalesforceConnectionConfig::kPlainTableListFeatureFlag, false);
    std::vector<RelationalDSConnectionConfig::TableInfo> listed;
    EXPECT_EQ(Make()->EnumerateTables(listed), 0);
    // Ends the test on a wrong size, since both entries are indexed below.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0].available);
    EXPECT_EQ(listed[0].toolTip, TString());
    EXPECT_FALSE(listed[1].available);
    // An unavailable table carries a text from the string table as its tooltip, while an available
    // one has an empty tooltip.
    EXPECT_EQ(listed[1].toolTip, LookupTStr(6577));
}

TEST(SalesforceConnectionConfig, UnderItsFlagTheTableListIsThePlainOne) {
    // The second set is empty: if it were consulted, both tables would be marked. An available
    // AccountHistory therefore shows that the plain list was taken as it is.
    TableListingScope tables(u"salesforce",
                             {
                                 {QualifiedName(u"Account"),          QualifiedName(u"AccountHistory")},
                                 {                                  }
    });
    FeatureFlagsScope flags;
    flags.Set(SalesforceConnectionConfig::kPlainTableListFeatureFlag, true);
    std::vector<RelationalDSConnectionConfig::TableInfo> listed;
    Make()->EnumerateTables(listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[1].available);
}

} // namespace
