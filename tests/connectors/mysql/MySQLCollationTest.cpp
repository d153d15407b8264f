// The 4.1 dialect's translation between MySQL collation names and the platform's collations: server
// names, column collation ratings, introducers, and the 4.0 character-set names.
#include "connectors/mysql/MySQLLeafDialects.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Returns the shared base instance, not the MySQL41Dialect leaf. The singleton is owned by its
// class, so callers borrow the reference and keep no copy.
const MySQLBase41Dialect& D41() {
    return *MySQLBase41Dialect::Singleton(u"mysql");
}

TEST(MySQLCollation, ServerNamesTranslateThroughTheTable) {
    // The capture has to exist before the first translation, since the log line checked below is
    // written during that call.
    LogCapture log;
    const Collation swedish = D41().TranslateCollationName(u"latin1_swedish_ci");
    EXPECT_EQ(swedish.GetName(), TString(u"LEN_RUS_S2"));
    EXPECT_EQ(swedish.GetFlags(), 280);
    EXPECT_TRUE(log.Contains(u"TranslateCollationName: latin1_swedish_ci --> " + swedish.GetDescription()));
    // An unknown collation is a normal result here: these server names are real, but they give no
    // platform collation.
    EXPECT_TRUE(D41().TranslateCollationName(u"utf8_general_ci").IsUnknown());
    EXPECT_TRUE(D41().TranslateCollationName(u"utf8mb4_general_ci").IsUnknown());
    EXPECT_TRUE(D41().TranslateCollationName(u"utf8_bin").IsBinary());
    EXPECT_TRUE(D41().TranslateCollationName(u"binary").IsBinary());
    EXPECT_EQ(D41().TranslateCollationName(u"general").GetName(), TString(u"LROOT"));
    EXPECT_EQ(D41().TranslateCollationName(u"utf8_unicode_ci.european").GetName(), TString(u"LROOT_S2"));
    // The 4.0 character set "win1251" was withdrawn: its collation name translates to nothing.
    EXPECT_EQ(D41().GetDefaultCollationForCharset(u"win1251"), TString(u"(removed)"));
    // Feeding the placeholder back in gives an unknown collation, so the two lookups can be
    // chained without a special case for withdrawn character sets.
    EXPECT_TRUE(D41().TranslateCollationName(D41().GetDefaultCollationForCharset(u"win1251")).IsUnknown());
    EXPECT_EQ(D41().GetDefaultCollationForCharset(u"latin1_de"), TString(u"latin1_german2_ci"));
    // A character set that is not listed gives an empty string, which keeps it distinct from the
    // withdrawn one.
    EXPECT_EQ(D41().GetDefaultCollationForCharset(u"klingon"), TString());
}

TEST(MySQLCollation, RatingsOfServerCollationsForAColumn) {
    const Collation binary = GetBinaryCollation();
    const Collation german = D41().TranslateCollationName(u"latin1_german1_ci");
    const Collation root(u"LROOT_S2", 0);
    // In these rows type 129 goes with latin1 collations and type 130 with utf8 ones. A server
    // collation from the other character set scores 0 before language matters.
    struct Case {
        long remoteType;
        Collation column;
        const char16_t* server;
        int score;
    };
    // A higher score is a better match: 9 for the same language, 8 for binary on both sides, 2 for
    // a binary server collation offered to a column that is not binary, and 0 for no match.
    const Case cases[] = {
        {129, root,   u"utf8_general_ci",   0}, // another character set
        {130, binary, u"utf8_bin",          8},
        {130, german, u"utf8_bin",          2},
        {129, german, u"latin1_bin",        2},
        {129, german, u"latin1_german1_ci", 9}, // "german1" names the language german
        {129, german, u"latin1_german2_ci", 9},
        {129, german, u"latin1_danish_ci",  0},
        {129, german, u"latin1_unknown_ci", 0}, // not in the table
        {129, root,   u"latin1_general_ci", 0}, // "general" is root, but the table says English
        {130, german, u"utf8",              0},
        {130, root,   u"utf8_esperanto_ci", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(D41().RateCollationMatch(c.remoteType, c.column, c.server), c.score)
            << TString(c.server).toStdString();
    // The 4.0 dialect gives 0 to the same pair that scores 9 in the 4.1 table above.
    EXPECT_EQ(MySQL4Dialect::Singleton()->RateCollationMatch(129, german, u"latin1_german1_ci"), 0);
}

TEST(MySQLCollation, ScoresByNameLanguageCountryAndCase) {
    // The tiers for one column collation: the identical name scores 9, the name without its suffix
    // 6, the same beginning with a different middle part 5, and another language 0. An empty name
    // also scores 0.
    const Collation german(u"LDE_S2", 0);
    EXPECT_EQ(MySQLBase41Dialect::ScoreCollationMatch(german, u""), 0);
    EXPECT_EQ(MySQLBase41Dialect::ScoreCollationMatch(german, u"LDE_S2"), 9);
    EXPECT_EQ(MySQLBase41Dialect::ScoreCollationMatch(german, u"LDE_RAT_S2"), 5);
    EXPECT_EQ(MySQLBase41Dialect::ScoreCollationMatch(german, u"LDE"), 6);
    EXPECT_EQ(MySQLBase41Dialect::ScoreCollationMatch(german, u"LFR_S2"), 0);
}

TEST(MySQLCollation, IntroducersByCodeThenByName) {
    // The translated collation carries flags 280 and is found by code, giving the introducer
    // without a trailing space. The next check passes flags 0, so the match is by name and the
    // result ends in a space.
    EXPECT_EQ(D41().GetCharsetIntroducer(D41().TranslateCollationName(u"latin1_swedish_ci")),
              TString(u"_latin1"));
    EXPECT_EQ(D41().GetCharsetIntroducer(Collation(u"LEN_RUS_S2", 0)), TString(u"_latin1 "));
    EXPECT_EQ(D41().GetCharsetIntroducer(D41().TranslateCollationName(u"general")), TString());
    EXPECT_EQ(D41().GetCharsetIntroducer(GetBinaryCollation()), TString(u"_utf8"));
    EXPECT_EQ(D41().GetCharsetIntroducer(Collation(u"LFR_S2", 0)), TString());
}

TEST(MySQLCollation, CollationNamesForColumnsAreLoggedOrFallBackToTheDefaultWord) {
    LogCapture log;
    EXPECT_EQ(D41().GetCollationName(GetBinaryCollation()), TString(u"binary"));
    EXPECT_EQ(D41().GetCollationName(Collation(u"LEN_RUS_S2", 280)), TString(u"latin1_swedish_ci"));
    EXPECT_TRUE(log.Contains(u"GetCollationName(LEN_RUS_S2): latin1_swedish_ci"));
    // A collation without a counterpart does not fail. The caller gets the word "general", and the
    // log line is the one sign that nothing matched.
    EXPECT_EQ(D41().GetCollationName(Collation(u"LFR_S2", 0)), TString(u"general"));
    EXPECT_TRUE(log.Contains(u"Unmatched MySQLBase 4.1 collation: LFR_S2"));
}

} // namespace
