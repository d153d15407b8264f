/*
 * Checks the data source and site collections: reading them from JSON, looking up, sorting and
 * removing entries, and writing them out again. A missing list counts as an empty collection,
 * while a malformed entry raises an error. Order matters throughout, so results are compared as
 * ordered lists of URIs or as whole JSON texts.
 */
#include "ClientTestSupport.h"
#include "datasync/client/DataSourceCollection.h"
#include "datasync/client/SiteCollection.h"

#include <gtest/gtest.h>

using namespace DataSync;

namespace {

// Listing the URIs in stored order lets one comparison check both which entries are present and
// how they are arranged.
std::vector<TString> Uris(const DataSourceCollection& c) {
    std::vector<TString> uris;
    for (const auto& d : c.GetDataSources())
        uris.push_back(d->GetUri());
    return uris;
}

} // namespace

TEST(DataSourceCollection, EmptyAnswersGiveAnEmptyCollection) {
    for (const TString& text :
         {TString(u"{}"), TString(u"{\"datasources\": []}"), TString(u"{\"datasources\": 5}")})
        EXPECT_EQ(ParseDataSourceCollection(text)->Size(), 0u) << text.toStdString();
    // The output is parsed and printed again before comparing, so its whitespace does not matter.
    EXPECT_EQ(JsonToTString(ParseJson(DataSourceCollection().ToText()).value()),
              TString(u"{\"datasources\":[]}"));
    // The root must be an object; here the error carries the offending text.
    ExpectDataSyncError([] { ParseDataSourceCollection(u"[]"); }, 0, 81, {u"[]"});
    ExpectDataSyncError([] { ParseDataSourceCollection(u"{\"datasources\": [{}]}"); }, 0, 86,
                        {u"datasourceName"});
    EXPECT_ANY_THROW(ParseDataSourceCollection(u"{\"datasources\": [\"x\"]}"));
}

TEST(DataSourceCollection, FindSortAndRemove) {
    const auto c = ParseDataSourceCollection(uR"({"datasources": [
        {"datasourceName": "N1", "datasourceUri": "u1"},
        {"datasourceName": "N2", "datasourceUri": "u2", "nextRefreshAt": "2015-07-20T10:00:00"},
        {"datasourceName": "N3", "datasourceUri": "u3", "nextRefreshAt": "2015-07-19T10:00:00"},
        {"datasourceName": "N4", "datasourceUri": "u4", "nextRefreshAt": "2015-07-20T10:00:00"}]})");
    EXPECT_EQ(Uris(*c), (std::vector<TString>{u"u1", u"u2", u"u3", u"u4"}));
    EXPECT_FALSE(c->Find(u"N1")) << "the name is not the URI";
    EXPECT_FALSE(c->Contains(u"U1"));
    EXPECT_EQ(c->GetDataSourceOrThrow(u"u2")->GetName(), TString(u"N2"));
    // A failed lookup has category 7, unlike the parse and argument errors here, which have 0.
    ExpectDataSyncError([&] { c->GetDataSourceOrThrow(u"zz"); }, 7, 51, {u"zz"});

    c->SortByNextRefreshAt();
    // u3 is due on the 19th and comes first; u2 and u4 share a time on the 20th and keep their
    // order; u1 has no time.
    EXPECT_EQ(Uris(*c), (std::vector<TString>{u"u3", u"u2", u"u4", u"u1"})) << "stable, undated last";

    EXPECT_FALSE(c->RemoveDataSource(u"zz"));
    EXPECT_EQ(c->Size(), 4u);
    EXPECT_TRUE(c->RemoveDataSource(u"u2"));
    EXPECT_EQ(Uris(*c), (std::vector<TString>{u"u3", u"u4", u"u1"}));
    ExpectDataSyncError([&] { c->Add(nullptr); }, 0, 50);

    // Reading back keeps the sorted order, not the order of the original text.
    EXPECT_EQ(Uris(*ParseDataSourceCollection(c->ToText())), Uris(*c)) << "the text reads back";
}

TEST(SiteCollection, ReadsAndWritesSites) {
    const auto sites =
        ParseSiteCollection(uR"({"sites": [{"uri": "a", "name": "A"}, {"name": "B", "uri": "b"}]})");
    ASSERT_EQ(sites->GetSites().size(), 2u);
    EXPECT_EQ(sites->GetSites()[1]->GetUri(), TString(u"b"));
    // The second site was read with its name first, yet is written with the URI first: the output
    // order is fixed.
    EXPECT_EQ(JsonToTString(ParseJson(sites->ToText()).value()),
              TString(u"{\"sites\":[{\"uri\":\"a\",\"name\":\"A\"},{\"uri\":\"b\",\"name\":\"B\"}]}"));
    EXPECT_EQ(ParseSiteCollection(u"{}")->GetSites().size(), 0u);
    ExpectDataSyncError([] { ParseSiteCollection(u"{\"sites\": [{\"uri\": \"a\"}]}"); }, 0, 86, {u"name"});
    ExpectDataSyncError([&] { sites->Add(nullptr); }, 0, 149);
}
