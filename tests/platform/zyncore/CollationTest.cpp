/*
 * Collation names are read here into locale, language, country and case sensitivity, then compared
 * in two ways: == takes the numeric code into account, while IsEquivalent looks at the meaning of
 * the name alone. Two names, "unknown" and "binary", stand apart from the locale-based ones. The
 * adapter tests start from numeric locale ids or locale names and end in the same Collation
 * objects, so their expected names follow the rules set by the first tests.
 */
#include "platform/zyncore/Collation.h"

#include "platform/zyncore/CollationAdapter.h"
#include "platform/zyncore/ICUUtils.h"

#include <gtest/gtest.h>

namespace {

std::string Utf8(const TString& s) {
    return s.toStdString();
}

TEST(Collation, ReadsShortNames) {
    struct Case {
        const char16_t* name;
        const char* canonical;
        const char* locale;
        const char* language;
        const char* country;
        bool caseSensitive;
    };
    // Case sensitivity follows from the strength part of the name. LDE_S2 ignores case, LEN_RUS
    // names no strength and is sensitive, and LSV_S2_EO is sensitive despite S2 because EO adds
    // the case level. The country is filled only when the name carries a region, as RUS does.
    const Case cases[] = {
        {u"LDE_S2",       "LDE_S2",       "de",      "german",   "",              false},
        {u"lde_s2",       "LDE_S2",       "de",      "german",   "",              false},
        {u"LEN_RUS",      "LEN_RUS",      "en_US",   "english",  "united states", true },
        {u"LROOT",        "LROOT",        "root",    "root",     "",              true },
        {u"LFR_S1",       "LFR_S1",       "fr",      "french",   "",              false},
        {u"LZH_S2_ZHANS", "LZH_S2_ZHANS", "zh_Hans", "chinese",  "",              false},
        {u"LJA",          "LJA",          "ja",      "japanese", "",              true },
        {u"LSV_S2_EO",    "LSV_S2_EO",    "sv",      "swedish",  "",              true }, // case level on
        {u"binary",       "binary",       "",        "",         "",              true },
        {u"BINARY",       "binary",       "",        "",         "",              true },
    };
    for (const Case& c : cases) {
        const Collation coll(c.name, 0);
        // The spelling passed in is not kept: "lde_s2" comes back in upper case, while "BINARY"
        // comes back in lower case.
        EXPECT_EQ(Utf8(coll.GetName()), c.canonical) << c.canonical;
        EXPECT_EQ(Utf8(coll.GetLocale()), c.locale) << c.canonical;
        EXPECT_EQ(Utf8(coll.GetDisplayLanguage()), c.language) << c.canonical;
        EXPECT_EQ(Utf8(coll.GetDisplayCountry()), c.country) << c.canonical;
        EXPECT_EQ(coll.IsCaseSensitive(), c.caseSensitive) << c.canonical;
    }
    EXPECT_EQ(Utf8(Collation(u"LDE_S2", 0).GetDescription()), "German, case-insensitive");
    EXPECT_EQ(Utf8(Collation(u"LEN_RUS", 0).GetDescription()), "English (United States)");
    EXPECT_EQ(Utf8(GetBinaryCollation().GetDescription()), "binary");
}

TEST(Collation, UnknownAndBinaryAreOurOwn) {
    const Collation unknown;
    EXPECT_TRUE(unknown.IsUnknown());
    EXPECT_EQ(unknown, GetUnknownCollation());
    EXPECT_EQ(unknown, Collation::s_unknown);
    EXPECT_EQ(Utf8(unknown.GetName()), "unknown");
    // Spelling out the name with code 0 gives the same object value as default construction, so
    // the name can be written out and read back without loss.
    EXPECT_EQ(Collation(u"unknown", 0), unknown);
    EXPECT_TRUE(GetBinaryCollation().IsBinary());
    EXPECT_TRUE(GetBinaryCollation().IsEquivalentToBinary());
    EXPECT_FALSE(unknown.IsEquivalent(GetBinaryCollation()));
    EXPECT_FALSE(Collation(u"LEN", 0).IsEquivalentToBinary());
}

TEST(Collation, EquivalenceFillsDefaultsAndIgnoresTheCode) {
    // A missing strength counts as S3, so LEN and LEN_S3 mean the same, and the differing codes 0
    // and 2 play no part.
    EXPECT_TRUE(Collation(u"LEN", 0).IsEquivalent(Collation(u"LEN_S3", 2)));
    // The order of the parts after the language does not matter.
    EXPECT_TRUE(Collation(u"LEN_RUS_S2", 0).IsEquivalent(Collation(u"LEN_S2_RUS", 0)));
    EXPECT_FALSE(Collation(u"LEN", 0).IsEquivalent(Collation(u"LEN_S2", 0)));
    EXPECT_FALSE(Collation(u"LEN", 0).IsEquivalent(Collation(u"LDE", 0)));
    EXPECT_TRUE(Collation(u"binary", 1).IsEquivalent(GetBinaryCollation()));
    // == also compares the code.
    EXPECT_NE(Collation(u"LDE_S2", 1), Collation(u"LDE_S2", 2));
    EXPECT_EQ(Collation(u"LDE_S2", 1).GetFlags(), 1);
}

TEST(Collation, KeepsANameItCannotReadAsItself) {
    // A name outside the short-name syntax is neither rejected nor turned into the unknown
    // collation. It is kept in upper case and also serves as its own description, since there is
    // no language to describe.
    const Collation odd(u"Latin1_General_CI_AS", 0);
    EXPECT_EQ(Utf8(odd.GetName()), "LATIN1_GENERAL_CI_AS");
    EXPECT_FALSE(odd.IsUnknown());
    // Names that cannot be read are still matched without regard to case or code, because both
    // sides are stored in upper case.
    EXPECT_TRUE(odd.IsEquivalent(Collation(u"latin1_general_ci_as", 5)));
    EXPECT_FALSE(odd.IsEquivalent(Collation(u"LEN", 0)));
    EXPECT_EQ(Utf8(odd.GetDescription()), "LATIN1_GENERAL_CI_AS");
}

TEST(CollationAdapter, MapsLocaleIdsToCollations) {
    EXPECT_EQ(ICUUtils::GetLCID(u"en_US"), 1033u);
    EXPECT_EQ(CollationAdapter::LCIDFromLocale(u"en-US", 0), 1033u);
    EXPECT_EQ(CollationAdapter::LCIDFromLocale(u"de_DE", 0), 1031u);
    // The second argument is the answer for a locale that is empty or not recognised, so 77 comes
    // back unchanged in both calls.
    EXPECT_EQ(CollationAdapter::LCIDFromLocale(u"", 77), 77u);
    EXPECT_EQ(CollationAdapter::LCIDFromLocale(u"no such locale!", 77), 77u);

    EXPECT_EQ(Utf8(CollationAdapter::GetCollation(1033u, 0, 0).GetName()), "LEN_RUS");
    // For a locale id, the second argument 1 asks for case-insensitive and adds S2 to the name,
    // where 0 above added nothing. The third argument becomes the collation's flags, here 3.
    const Collation germanCi = CollationAdapter::GetCollation(1031u, 1, 3);
    EXPECT_EQ(Utf8(germanCi.GetName()), "LDE_RDE_S2");
    EXPECT_FALSE(germanCi.IsCaseSensitive());
    EXPECT_EQ(germanCi.GetFlags(), 3);
    // Id 0 names no locale and gives the unknown collation instead of a default language.
    EXPECT_TRUE(CollationAdapter::GetCollation(0u, 0, 0).IsUnknown());
    EXPECT_EQ(Utf8(CollationAdapter::GetCollation(u"LROOT", 0, 0).GetDisplayLanguage()), "root");
    EXPECT_EQ(Utf8(CollationAdapter::GetCollation(u"LFR", 0, 0).GetName()), "LFR");
}

TEST(ICUUtils, UpperCasesWithFullMapping) {
    EXPECT_EQ(Utf8(ICUUtils::StrToUpper(u"stra\u00dfe")), "STRASSE");
    EXPECT_EQ(Utf8(ICUUtils::GetLocaleForLCID(1033)), "en_US");
    EXPECT_TRUE(ICUUtils::GetLocaleForLCID(0).empty());
}

} // namespace
