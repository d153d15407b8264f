/*
 * Exercises the string class over UTF-16 code units: conversion from and to UTF-8, comparison and
 * search, number parsing and writing, formatting, splitting and wiping. Sizes and positions count
 * code units, so a character outside the basic plane counts as two. Searches answer -1 when
 * nothing is found, and case matters unless CaseInsensitive is passed. The cases are independent
 * of one another, each building its own strings.
 */
#include "platform/zyncore/TString.h"

#include <gtest/gtest.h>

#include <set>

TEST(TString, Utf8RoundTripKeepsSupplementaryCharacters) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const TString t = TString::fromUtf8(text);
    EXPECT_EQ(t.size(), 5u); // a, é, €, and a surrogate pair
    EXPECT_EQ(t.toStdString(), text);
}

TEST(TString, InvalidUtf8BecomesReplacementCharacter) {
    // The literal is split after \xFF because b is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    EXPECT_EQ(TString::fromUtf8("a\xFF" "b"), TString(u"a\uFFFDb"));
    // A lead byte with its continuation byte cut off gives one replacement character.
    EXPECT_EQ(TString::fromUtf8("\xC3"), TString(u"\uFFFD"));
}

TEST(TString, CaseInsensitiveOperations) {
    // Ignoring case does not expand ß to SS, so these two stay unequal.
    EXPECT_EQ(TString(u"Straße").compare(u"STRASSE", TString::CaseInsensitive) != 0, true);
    EXPECT_TRUE(TString(u"ÉCOLE").EqualsIgnoreCase(u"école"));
    EXPECT_TRUE(TString(u"abc").LessIgnoreCase(u"ABD"));
    EXPECT_EQ(TString(u"Hello World").indexOf(u"WORLD", TString::CaseInsensitive), 6);
    EXPECT_EQ(TString(u"Hello World").indexOf(u"WORLD"), -1);
    EXPECT_TRUE(TString(u"PostgreSQL Unicode").startsWith(u"postgresql", TString::CaseInsensitive));
    EXPECT_FALSE(TString(u"PostgreSQL Unicode").startsWith(u"postgresql"));
    EXPECT_EQ(TString(u"mIxEd").toUpper(), TString(u"MIXED"));
    EXPECT_EQ(TString(u"mIxEd").toLower(), TString(u"mixed"));
}

TEST(TString, OrdinalOrderIsByCodeUnit) {
    std::set<TString> s{u"b", u"B", u"a"};
    // B is 0x42, a is 0x61 and b is 0x62, so the capital sorts first whatever the alphabet says.
    EXPECT_EQ(*s.begin(), TString(u"B"));
}

TEST(TString, FindAndSection) {
    EXPECT_EQ(TString(u"abc").Find(u""), 0);
    // The search starts at index 3 and so passes over the c at 2; the result still counts from the
    // start of the string.
    EXPECT_EQ(TString(u"abcabc").Find(u"c", 3), 5);
    EXPECT_EQ(TString(u"abc").Find(u"x"), -1);
    EXPECT_EQ(TString(u"a.b.c").section(u".", 1, 1), TString(u"b"));
    EXPECT_EQ(TString(u"a.b.c").section(u".", 1), TString(u"b.c"));
    // A negative section counts from the end, and without a last section the result runs to the
    // end of the text.
    EXPECT_EQ(TString(u"a.b.c").section(u".", -1), TString(u"c"));
}

TEST(TString, ToIntReadsLeadingInteger) {
    struct Case {
        const char16_t* text;
        int base;
        int value;
        bool ok;
    } cases[] = {
        {u"255)", 10, 255, true}, {u"  -42", 10, -42, true}, {u"abc", 10, 0, false},
        {u"ff", 16, 255, true},   {u"", 10, 0, false},       {u"99999999999", 10, 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so a toInt that leaves it untouched fails
        // the check.
        bool ok = !c.ok;
        EXPECT_EQ(TString(c.text).toInt(&ok, c.base), c.value) << TString(c.text).toStdString();
        EXPECT_EQ(ok, c.ok) << TString(c.text).toStdString();
    }
}

TEST(TString, Numbers) {
    EXPECT_EQ(TString::number(255, 16, 4, u'0'), TString(u"00ff"));
    // The width includes the sign, and the zeros go between sign and digits: one zero fills "-5"
    // up to three characters.
    EXPECT_EQ(TString::number(-5, 10, 3, u'0'), TString(u"-05"));
    EXPECT_EQ(TString::number(0.1, 'g', 17), TString(u"0.10000000000000001"));
    EXPECT_EQ(TString::number(2.5, 'f', 2), TString(u"2.50"));
    EXPECT_EQ(TString::number(static_cast<std::int64_t>(INT64_MIN)), TString(u"-9223372036854775808"));
}

// Missing arguments are part of the contract: "%s and %s" with one argument writes nothing for the
// second, where C's printf would be undefined.
TEST(TString, FormatConversions) {
    struct Case {
        TString got;
        const char16_t* want;
    } cases[] = {
        {TString::Format(u"%s=%d", TString(u"x"), 5), u"x=5"},
        {TString::Format(u"%0.4d", 7), u"0007"},
        {TString::Format(u"%5d|%-5d|", 42, 42), u"   42|42   |"},
        {TString::Format(u"%05d", -42), u"-0042"},
        {TString::Format(u"%x %X", 255u, 255u), u"ff FF"},
        {TString::Format(u"%lld %lu", static_cast<long long>(-1), 3ul), u"-1 3"},
        {TString::Format(u"%.17g", 0.1), u"0.10000000000000001"},
        {TString::Format(u"%.*f", 2, 3.14159), u"3.14"},
        {TString::Format(u"%g", 1e20), u"1e+20"},
        {TString::Format(u"100%%"), u"100%"},
        {TString::Format(u"%s and %s", TString(u"one")), u"one and "},
        {TString::Format(u"%d"), u""},
        // a %s in an argument is text, not a format
        {TString::Format(u"[%s]", TString(u"%s%d")), u"[%s%d]"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, TString(c.want)) << TString(c.want).toStdString();
}

TEST(TString, WipeZeroesTheBuffer) {
    TString secret;
    secret.reserve(64);
    secret += u"S3cr3t!";
    // Read again after the wipe, so WipeTString has to clear the storage in place and keep it;
    // index 6 is the final exclamation mark.
    const char16_t* buffer = secret.data();
    WipeTString(secret);
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(buffer[6], u'\0');
}

TEST(TString, SplitKeepsEmptyPartsAndJoinReverses) {
    const auto parts = SplitString(u"a;;b;", u";");
    // Three separators make four parts: a, empty, b, empty. Dropping the last one would lose the
    // trailing separator on joining.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_TRUE(parts[1].empty());
    EXPECT_EQ(JoinString(parts, u";"), TString(u"a;;b;"));
}

TEST(TString, ReplaceAndTrim) {
    TString t(u"  a-b-c \t");
    EXPECT_EQ(t.trimmed(), TString(u"a-b-c"));
    // The new text contains the searched one, so the search must go on behind each replacement;
    // the two dashes count as two.
    EXPECT_EQ(t.Replace(u"-", u"--"), 2);
    EXPECT_EQ(t, TString(u"  a--b--c \t"));
}
