#include "datasync/client/UrlBuilder.h"

#include <functional>
#include <gtest/gtest.h>

using DataSync::UrlBuilder;

namespace {

const TString kBase = u"https://svc.example.test/base";

struct BuildCase {
    const char* name;
    std::function<void(UrlBuilder&)> fill;
    TString expected;
};

} // namespace

TEST(UrlBuilder, BuildsTheTableOfUrls) {
    const BuildCase cases[] = {
        {"segments and query are encoded",
         [](UrlBuilder& b) { b.AddPathSegment(u"a").AddPathSegment(u"b c").AddQueryParameter(u"k", u"v w"); },
         kBase + u"/a/b%20c?k=v%20w"                                                                                                                                              },
        {"trailing slash",                      [](UrlBuilder& b) { b.AddPathSegment(u"sites").SetTrailingSlash(); },
         kBase + u"/sites/"                                                                                                                                                       },
        {"fragment begins with #/",
         [](UrlBuilder& b) {
             b.AddFragmentSegment(u"site")
                 .AddFragmentSegment(u"s1")
                 .AddFragmentSegment(u"datasources")
                 .AddFragmentSegment(u"7")
                 .AddFragmentSegment(u"localExtractRefreshes");
         },                                                                                                              kBase + u"/#/site/s1/datasources/7/localExtractRefreshes"},
        {"empty segment adds no doubled slash",
         [](UrlBuilder& b) { b.AddPathSegment(u"a").AddPathSegment(u"").AddPathSegment(u"b"); },
         kBase + u"/a/b"                                                                                                                                                          },
        {"slash inside a segment is encoded",   [](UrlBuilder& b) { b.AddPathSegment(u"a/b"); },
         kBase + u"/a%2fb"                                                                                                                                                        },
        {"unreserved characters stay",          [](UrlBuilder& b) { b.AddPathSegment(u"A~z-0.9_"); },
         kBase + u"/A~z-0.9_"                                                                                                                                                     },
        {"tab and blank",                       [](UrlBuilder& b) { b.AddPathSegment(u"\t "); },                         kBase + u"/%09%20"                                       },
        {"single dot segment cannot climb",     [](UrlBuilder& b) { b.AddPathSegment(u"."); },                           kBase + u"/%2e"                                          },
        {"double dot segment cannot climb",
         [](UrlBuilder& b) { b.AddPathSegment(u"remoteagents").AddPathSegment(u".."); },
         kBase + u"/remoteagents/%2e%2e"                                                                                                                                          },
        {"dots inside a name stay",             [](UrlBuilder& b) { b.AddPathSegment(u"a..b").AddPathSegment(u"1.0"); },
         kBase + u"/a..b/1.0"                                                                                                                                                     },
        {"dot-only fragment segment",           [](UrlBuilder& b) { b.AddFragmentSegment(u".."); },
         kBase + u"/#/%2e%2e"                                                                                                                                                     },
        {"non-ASCII as UTF-8 bytes",            [](UrlBuilder& b) { b.AddPathSegment(u"Z\u00fcrich"); },
         kBase + u"/Z%c3%bcrich"                                                                                                                                                  },
        {"repeated query names in order",
         [](UrlBuilder& b) { b.AddQueryParameter(u"a", u"1").AddQueryParameter(u"a", u"&="); },
         kBase + u"?a=1&a=%26%3d"                                                                                                                                                 },
    };
    for (const BuildCase& c : cases) {
        UrlBuilder builder(kBase);
        c.fill(builder);
        EXPECT_EQ(builder.Build().toStdString(), c.expected.toStdString()) << c.name;
    }
}

TEST(UrlBuilder, BaseEdges) {
    EXPECT_EQ(UrlBuilder(u"https://h/").AddPathSegment(u"api").Build(), TString(u"https://h/api"));
    EXPECT_EQ(UrlBuilder(u"https://h").SetTrailingSlash().Build(), TString(u"https://h/"));
    EXPECT_EQ(UrlBuilder(u"https://h/").SetTrailingSlash().Build(), TString(u"https://h//"));
    EXPECT_EQ(UrlBuilder(u"https://h/x=").AddPathSegment(u"a").Build(), TString(u"https://h/x/a"));
    EXPECT_EQ(UrlBuilder(u"").AddPathSegment(u"a").Build(), TString(u"a"));
}

TEST(UrlBuilder, BuildLeavesTheBuilderUnchanged) {
    UrlBuilder builder(kBase);
    builder.AddPathSegment(u"x");
    EXPECT_EQ(builder.Build(), builder.Build());
}

TEST(UrlBuilder, RemoveTrailingEqualsSignDropsExactlyOne) {
    EXPECT_EQ(DataSync::RemoveTrailingEqualsSign(u"a=="), TString(u"a="));
    EXPECT_EQ(DataSync::RemoveTrailingEqualsSign(u"a"), TString(u"a"));
    EXPECT_EQ(DataSync::RemoveTrailingEqualsSign(u""), TString(u""));
}

TEST(UrlBuilder, PercentEncodeCharacterWritesLowerCaseHexAtLeastTwoDigits) {
    EXPECT_EQ(DataSync::PercentEncodeCharacter(u' '), TString(u"%20"));
    EXPECT_EQ(DataSync::PercentEncodeCharacter(u'/'), TString(u"%2f"));
    EXPECT_EQ(DataSync::PercentEncodeCharacter(u'\x01'), TString(u"%01"));
}

TEST(UrlValidation, TableOfUrls) {
    const struct {
        TString url;
        bool valid;
    } cases[] = {
        {u"https://host",                            true },
        {u"http://host",                             true },
        {u"http://host:8080/path?q=1#f",             true },
        {u"https://host/remoteagentservice/api/1.0", true },
        {u"http://host:abc",                         true },
        {u"HTTPS://host",                            false},
        {u"ftp://host",                              false},
        {u"https://",                                false},
        {u"https://ho st",                           false},
        {u"",                                        false},
        {u" https://host",                           false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataSync::IsValidUrl(c.url), c.valid) << c.url.toStdString();
}

TEST(UrlValidation, ParseUrlGivesThePartsOrLeavesThemAlone) {
    TString scheme, host, port, path, query;
    ASSERT_TRUE(DataSync::ParseUrl(u"http://host:8080/path?q=1#f", scheme, host, port, path, query));
    EXPECT_EQ(scheme, TString(u"http"));
    EXPECT_EQ(host, TString(u"host"));
    EXPECT_EQ(port, TString(u"8080"));
    EXPECT_EQ(path, TString(u"/path"));
    EXPECT_EQ(query, TString(u"q=1"));

    TString s = u"keep", h = u"keep", p = u"keep", pa = u"keep", q = u"keep";
    EXPECT_FALSE(DataSync::ParseUrl(u"ftp://host", s, h, p, pa, q));
    EXPECT_EQ(s, TString(u"keep"));
    EXPECT_EQ(q, TString(u"keep"));
}
