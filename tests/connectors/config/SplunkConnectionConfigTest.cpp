// The Splunk configuration: saved searches as standard connections, each a relation on a fresh clone
// of the data source's connection.

#include "connectors/config/SplunkConnectionConfig.h"

#include "ConfigFixture.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/SQLTableRelation.h"

namespace {

// Checks how saved searches become standard connections: the listing scope supplies the tables,
// the configuration offers their leaf names, and a chosen name is turned back into a table
// relation. Two of the three names share the leaf "Errors", which exercises duplicates in the list
// and the choice among them in the lookup. Failures of the lookup and of the cloning are told
// apart by the text of the exception.
const QualifiedName kErrors(u"searches", u"Errors");
const QualifiedName kOtherErrors(u"shared", u"Errors");
const QualifiedName kLogins(u"searches", u"Logins");

class SplunkConnectionConfigTest : public ::testing::Test {
protected:
    // Declared first, so the listing is in place before the data source and configuration are
    // built, and is removed after both are gone.
    TableListingScope tables{u"splunk", {{kErrors, kLogins, kOtherErrors}}};
    RefCntPtr<DataSource> dataSource = MakeDataSource({
        {u"class",  u"splunk"},
        {u"server", u"s"     }
    });
    // Shares the data source with the fixture, which is why connecting dataSource in a test
    // changes what config reports.
    RefCntPtr<SplunkConnectionConfig> config = MakeRefCnt<SplunkConnectionConfig>(dataSource);
};

TEST_F(SplunkConnectionConfigTest, OnlyAConnectedConfigurationListsItsSavedSearches) {
    EXPECT_FALSE(config->ShouldEnumerateStandardConnections());
    dataSource->Connect();
    EXPECT_TRUE(config->ShouldEnumerateStandardConnections());
}

TEST_F(SplunkConnectionConfigTest, AppendsTheLeafOfEveryListedTable) {
    // The entry already there must survive: names are appended here, and the two "Errors" are not
    // merged.
    std::vector<TString> names{u"kept"};
    EXPECT_EQ(config->EnumerateStandardConnections(names), 0);
    EXPECT_EQ(names, (std::vector<TString>{u"kept", u"Errors", u"Logins", u"Errors"}));
}

TEST_F(SplunkConnectionConfigTest, ARelationOnTheFirstSavedSearchOfTheNameOnACloneOfTheConnection) {
    const SQLRelationRef relation = config->GetStandardConnectionSQLRelation(u"Errors");
    ASSERT_TRUE(relation);
    ASSERT_EQ(relation->GetKind(), SQLRelation::Table);
    // Both kErrors and kOtherErrors match the leaf; kErrors wins because it comes earlier in the
    // listing.
    EXPECT_EQ(static_cast<const SQLTableRelation&>(*relation).GetTableName(), kErrors);
    // The data source's own connection must still have no relation, which shows that the relation
    // was put on a clone.
    EXPECT_FALSE(DynamicPointerCast<const SQLConnection>(dataSource->GetRootConnection())->GetRelation());
}

TEST_F(SplunkConnectionConfigTest, ANameThatIsNoSavedSearchIsALogicError) {
    try {
        // Differs from "Errors" only in its first letter, so a lookup that ignored case would find
        // it.
        config->GetStandardConnectionSQLRelation(u"errors");
        ADD_FAILURE() << "a name differing in case was accepted";
    } catch (const VeltaraException& e) {
        // The expected text holds the failed condition as it is written in the source, with the
        // number before it; changing either there means changing it here.
        EXPECT_TRUE(e.GetConcatenatedMessages().contains(u"(120): savedSearchIter != tables.end()"));
    }
}

TEST(SplunkConnectionConfig, AConnectionThatDoesNotCloneIntoSQLIsALogicError) {
    TableListingScope tables(u"splunk", {{kErrors}});
    const auto dataSource = MakeRefCnt<DataSource>(u"ds", MakeRefCnt<DataConnection>(ConnectionAttributes{
                                                              {u"class", u"splunk"}
    }));
    // The listing does contain "Errors", so the name lookup passes and the failure comes from the
    // later check on the cloned connection.
    const auto config = MakeRefCnt<SplunkConnectionConfig>(dataSource);
    try {
        config->GetStandardConnectionSQLRelation(u"Errors");
        ADD_FAILURE() << "no error";
    } catch (const VeltaraException& e) {
        EXPECT_TRUE(e.GetConcatenatedMessages().contains(u"(126): sqlConn"));
    }
}

} // namespace
