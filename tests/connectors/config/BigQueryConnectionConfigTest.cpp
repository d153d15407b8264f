// The BigQuery configuration: projects as databases, datasets as schemas, and the ODBC driver's
// settings in the connect-string extras, every value quoted.

#include "connectors/config/BigQueryConnectionConfig.h"

#include "ConfigFixture.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/JoinDescription.h"
#include "platform/zynmixins/ODBCConnectString.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <stdexcept>

namespace {

const TString kExtras = ODBCConstants::attrODBCConnectStringExtras;

// The attributes of a complete ODBC connection. The three OAuth keys are upper case as stored; the
// extras rename two of them to ClientId and ClientSecret and leave REFRESHTOKEN as it is.
ConnectionAttributes OdbcAttributes() {
    return {
        {u"class",        u"bigquery"},
        {u"bq-protocol",  u"odbc"    },
        {u"REFRESHTOKEN", u"r1"      },
        {u"CLIENTID",     u"c1"      },
        {u"CLIENTSECRET", u"s1"      }
    };
}

// Counts the calls of ListProjects, which lets a test tell a cached answer from a new listing. It
// is global because the lister is a free function with no object to count in.
int g_listings = 0;
// Returns project names mapped to identifiers. "Alpha" and "alpha" differ in case alone, so the
// list shows whether the names are merged and how they are sorted.
void ListProjects(const ConnectionAttributes&, ConnectionAttributes& projects) {
    ++g_listings;
    projects = {
        {u"beta",  u"beta-id" },
        {u"Alpha", u"alpha-id"},
        {u"alpha", u"alpha-2" },
        {u"Gamma", u"g-id"    }
    };
}
void FailToList(const ConnectionAttributes&, ConnectionAttributes&) {
    throw DataSourceException(u"no token", DataSourceExceptionType::OAuthFailure);
}

// The project lister is static state of the configuration class, shared by all its instances. Each
// test starts with none installed and the counter at zero; a lister left behind would change the
// outcome of tests that expect the listing to be unavailable.
class BigQueryConnectionConfigTest : public ::testing::Test {
protected:
    void SetUp() override { g_listings = 0; }
    void TearDown() override { BigQueryConnectionConfig::SetProjectLister(nullptr); }

    // Runs Init as well, so an exception it raises leaves this helper and the half-initialised
    // object is lost. A test that needs to look at the object after a failure has to build it
    // itself.
    RefCntPtr<BigQueryConnectionConfig> Make(const ConnectionAttributes& attrs) {
        auto config = MakeRefCnt<BigQueryConnectionConfig>(MakeDataSource(attrs));
        config->Init(MakeRefCnt<DSConnectorParams>());
        return config;
    }
    // The extras' pairs of an edited map.
    static std::map<TString, TString> Pairs(const ConnectionAttributes& attrs) {
        // Splitting the extras again checks what a reader of the connect string would see, not
        // just its text. A repeated key would keep its last value.
        std::map<TString, TString> pairs;
        for (const auto& pair : ODBCConnectString::Split(LookupString(attrs, kExtras)))
            pairs[pair.key] = pair.value;
        return pairs;
    }
};

// The secret contains a semicolon and an equals sign, which would otherwise end its value and
// begin a DRIVER pair. Wrapped in braces it remains one value, and splitting gives it back
// unchanged without the braces.
TEST_F(BigQueryConnectionConfigTest, ASecretCannotAddAConnectStringKeyword) {
    ConnectionAttributes attrs = OdbcAttributes();
    attrs[u"CLIENTSECRET"] = u"a;DRIVER=/tmp/x.so";
    const auto config = Make(attrs);
    config->SetDatabaseName(attrs, u"p1");
    EXPECT_TRUE(attrs[kExtras].contains(u"ClientSecret={a;DRIVER=/tmp/x.so}"))
        << attrs[kExtras].toStdString();
    const auto pairs = Pairs(attrs);
    // The whole map is compared, so an additional DRIVER key would fail as surely as a wrong
    // value.
    EXPECT_EQ(pairs, (std::map<TString, TString>{
                         {u"REFRESHTOKEN", u"r1"                       },
                         {u"ClientId",     u"c1"                       },
                         {u"ClientSecret", u"a;DRIVER=/tmp/x.so"       },
                         {u"Description",  u"Sample Simba BigQuery DSN"}
    }));
}

// Setting a dataset while no project is chosen fills in the catalog by default and writes the
// dataset under both of its keys.
TEST_F(BigQueryConnectionConfigTest, WithoutAProjectThePublicDataIsTheCatalog) {
    ConnectionAttributes attrs = OdbcAttributes();
    const auto config = Make(attrs);
    config->SetSchemaName(attrs, u"samples");
    EXPECT_EQ(attrs[u"CATALOG"], u"publicdata");
    // The subscript adds a missing key with an empty value, so this holds whether the key was set
    // to empty or not set at all.
    EXPECT_EQ(attrs[u"EXECCATALOG"], TString());
    EXPECT_EQ(attrs[u"bq_schema"], u"samples");
    EXPECT_EQ(attrs[u"schema"], u"samples");
}

// No lister is installed here, so the name cannot be looked up and serves as the catalog itself.
// The old dataset belonged to the previous project and is removed under both keys; count is used
// because a subscript would create them.
TEST_F(BigQueryConnectionConfigTest, AProjectTheListDoesNotKnowIsItsOwnCatalogAndDropsTheDataset) {
    ConnectionAttributes attrs = OdbcAttributes();
    attrs[u"schema"] = u"old";
    attrs[u"bq_schema"] = u"old";
    const auto config = Make(attrs);
    config->SetDatabaseName(attrs, u"my-project");
    EXPECT_EQ(attrs[u"project"], u"my-project");
    EXPECT_EQ(attrs[u"CATALOG"], u"my-project");
    EXPECT_EQ(attrs.count(u"schema"), 0u);
    EXPECT_EQ(attrs.count(u"bq_schema"), 0u);
}

// The keys are present but empty, which is accepted and leaves just the description. A key that is
// absent is treated differently: Init raises an error for it.
TEST_F(BigQueryConnectionConfigTest, EmptyOAuthValuesAreLeftOutOfTheExtras) {
    ConnectionAttributes attrs{
        {u"class",        u"bigquery"},
        {u"bq-protocol",  u"odbc"    },
        {u"REFRESHTOKEN", u""        },
        {u"CLIENTID",     u""        },
        {u"CLIENTSECRET", u""        }
    };
    const auto config = Make(attrs);
    config->SetSchemaName(attrs, u"d");
    EXPECT_EQ(attrs[kExtras], u"Description=Sample Simba BigQuery DSN");
}

TEST_F(BigQueryConnectionConfigTest, AMissingOAuthAttributeOnTheODBCPathIsTheStandardKeyError) {
    ConnectionAttributes attrs{
        {u"class",        u"bigquery"},
        {u"bq-protocol",  u"odbc"    },
        {u"REFRESHTOKEN", u"r"       }
    };
    // Built without Make so that the object is still there to be examined after Init has thrown.
    auto config = MakeRefCnt<BigQueryConnectionConfig>(MakeDataSource(attrs));
    try {
        config->Init(MakeRefCnt<DSConnectorParams>());
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        // The wording is that of the Microsoft library's unordered_map::at. Other standard
        // libraries word it differently, so the text is part of what is held here, not just the
        // exception type.
        EXPECT_STREQ(e.what(), "invalid unordered_map<K, T> key");
    }
    // The setting copied before the missing one stays.
    EXPECT_EQ(config->GetDriverSettings().at(u"REFRESHTOKEN"), u"r");
}

// With no bq-protocol attribute the native path is taken. The driver settings stay empty, and
// choosing a project does not create the extras key. The default server is filled in where none is
// given; the last check shows that a given one is kept.
TEST_F(BigQueryConnectionConfigTest, TheNativePathSetsServerAndAuthenticationButNoDriverSettings) {
    const auto config = Make({
        {u"class", u"bigquery"}
    });
    EXPECT_EQ(config->GetConnectionAttribute(u"server"), u"bigquery.googleapis.com");
    EXPECT_EQ(config->GetConnectionAttribute(u"authentication"), u"yes");
    EXPECT_TRUE(config->GetDriverSettings().empty());
    ConnectionAttributes attrs{
        {u"class", u"bigquery"}
    };
    config->SetDatabaseName(attrs, u"p");
    EXPECT_EQ(attrs.count(kExtras), 0u);
    EXPECT_EQ(Make({
                       {u"class",  u"bigquery"},
                       {u"server", u"own"     }
    })
                  ->GetConnectionAttribute(u"server"),
              u"own");
}

// Follows one configuration through its cache: the first listing calls the lister, the second is
// answered from the cache, and clearing the cache or running Init again makes the next one call it
// anew, for three calls in all.
TEST_F(BigQueryConnectionConfigTest, ProjectsAreListedOnceSortedWithoutRegardToCase) {
    BigQueryConnectionConfig::SetProjectLister(&ListProjects);
    const auto config = Make({
        {u"class", u"bigquery"}
    });
    std::vector<TString> names;
    EXPECT_EQ(config->EnumerateDatabases(names), 0);
    ASSERT_EQ(names.size(), 4u);
    // Alpha and alpha compare equal when case is ignored, so their order between themselves is
    // left open. A case-sensitive sort would have put Gamma before alpha and beta.
    EXPECT_TRUE(names[0].EqualsIgnoreCase(u"alpha"));
    EXPECT_TRUE(names[1].EqualsIgnoreCase(u"alpha"));
    EXPECT_EQ(names[2], u"beta");
    EXPECT_EQ(names[3], u"Gamma");
    config->EnumerateDatabases(names);
    EXPECT_EQ(g_listings, 1);
    config->ClearDatabaseCache();
    config->EnumerateDatabases(names);
    EXPECT_EQ(g_listings, 2);
    config->Init(MakeRefCnt<DSConnectorParams>());
    config->EnumerateDatabases(names);
    EXPECT_EQ(g_listings, 3);
    // A listed project's catalog is its identifier.
    ConnectionAttributes attrs{
        {u"class", u"bigquery"}
    };
    // The name beta is looked up in the listed projects and gives beta-id, whereas an unlisted
    // name is used as it stands.
    config->SetDatabaseName(attrs, u"beta");
    EXPECT_EQ(attrs[u"CATALOG"], u"beta-id");
}

// Without a lister the error has the type UnsupportedPlatform; an error raised by the lister
// passes through to the caller.
TEST_F(BigQueryConnectionConfigTest, AFailedListingPassesAndWithoutAConnectorTheListingIsUnavailable) {
    std::vector<TString> names;
    try {
        Make({
                 {u"class", u"bigquery"}
        })
            ->EnumerateDatabases(names);
        ADD_FAILURE() << "listed without a connector";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.Type(), DataSourceExceptionType::UnsupportedPlatform);
    }
    BigQueryConnectionConfig::SetProjectLister(&FailToList);
    const auto config = Make({
        {u"class", u"bigquery"}
    });
    EXPECT_THROW(config->EnumerateDatabases(names), DataSourceException);
    // The same configuration is asked again with a working lister. All four names arrive, which
    // shows that the failure was not cached as an empty list.
    BigQueryConnectionConfig::SetProjectLister(&ListProjects);
    config->EnumerateDatabases(names);
    EXPECT_EQ(names.size(), 4u);
}

// The attributes are set one at a time to show each step: nothing can be listed at first, a
// project opens the schemas, and a schema besides it opens the tables.
TEST_F(BigQueryConnectionConfigTest, SchemasNeedAProjectAndTablesADatasetToo) {
    const auto config = Make({
        {u"class", u"bigquery"}
    });
    EXPECT_FALSE(config->ShouldEnumerateSchemas());
    config->SetConnectionAttribute(u"project", u"p");
    EXPECT_TRUE(config->ShouldEnumerateSchemas());
    EXPECT_FALSE(config->ShouldEnumerateTables());
    config->SetConnectionAttribute(u"schema", u"d");
    EXPECT_TRUE(config->ShouldEnumerateTables());
    // Just the last part of the qualified name becomes the table attribute; the dataset d is not
    // repeated in it.
    config->BuildNewTableRelation(nullptr, QualifiedName(u"d", u"events"));
    EXPECT_EQ(config->GetConnectionAttribute(u"table"), u"events");
    // Labels are compared through the message catalogue rather than with literal text, so the
    // checks do not depend on the language in use.
    EXPECT_EQ(config->ValueForProperty(QualifiedName(u"t"), TString(JoinDescription::SchemaHeaderLabel)),
              LookupTStr(6236));
    EXPECT_EQ(config->GetProjectLabel(), LookupTStr(5495));
}

} // namespace
