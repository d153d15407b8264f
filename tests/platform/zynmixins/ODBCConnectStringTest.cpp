/*
 * Checks how connect strings are written, read and filtered. FormatKeyValuePair braces a value
 * that could end its pair, and Split undoes that, so the two must agree on the brace rules.
 * ProcessConnectionExtras and ParseConnectString work on whole strings: they split the text, route
 * each pair to a map or to the remaining extras, and quote the extras again. IsRefusedKey states
 * which pairs may not come from such text, given the set of installed drivers.
 */
#include "platform/zynmixins/ODBCConnectString.h"

#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <gtest/gtest.h>

namespace {

using KV = ODBCConnectString::KeyValue;
const TString kSpecial = ODBCConnectStringConstants::SPECIAL_CHARS;
// Lacks the semicolon-free extras of the full set, such as '@'; the cases below show that a@b is
// braced under a wider set and left bare under this one.
const TString kNarrow = u"\"';%";

struct FormatCase {
    const char16_t* value;
    const char16_t* special;
    // Forces braces on a value with no special character, as abc becomes {abc}; an empty value
    // still stays bare, as PWD=.
    bool alwaysBrace;
    const char16_t* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << TString(c.value).toStdString();
}

class FormatKeyValuePairTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatKeyValuePairTest, QuotesValuesThatCouldEndThePair) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(ODBCConnectString::FormatKeyValuePair(u"PWD", c.value, c.special, c.alwaysBrace),
              TString(c.expected));
}

// Only the closing brace is doubled inside a braced value: a}b becomes {a}}b}, while {x becomes
// {{x}. In the last case the value's own final brace is doubled and the outer one follows, which
// gives three in a row and keeps DRIVER inside the password.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatKeyValuePairTest,
    testing::Values(FormatCase{u"plain", u"", false, u"PWD=plain"}, FormatCase{u"", u"", true, u"PWD="},
                    FormatCase{u"a;b", u"", false, u"PWD={a;b}"},
                    FormatCase{u"a=b", u"", false, u"PWD={a=b}"}, FormatCase{u"{x", u"", false, u"PWD={{x}"},
                    FormatCase{u"a}b", u"", false, u"PWD={a}}b}"}, FormatCase{u" x", u"", false, u"PWD={ x}"},
                    FormatCase{u"x ", u"", false, u"PWD={x }"},
                    FormatCase{u"it's", u"\"';%", false, u"PWD={it's}"},
                    // a narrower caller set never removes the always-special characters
                    FormatCase{u"a;b", u"\"';%", false, u"PWD={a;b}"},
                    FormatCase{u"a@b", u"[]{}(),;?*=!@ ", false, u"PWD={a@b}"},
                    FormatCase{u"a@b", u"\"';%", false, u"PWD=a@b"},
                    FormatCase{u"abc", u"", true, u"PWD={abc}"},
                    FormatCase{u"x;DRIVER={/tmp/evil.so}", u"", false, u"PWD={x;DRIVER={/tmp/evil.so}}}"}));

struct SplitCase {
    const char16_t* text;
    std::vector<KV> expected;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << TString(c.text).toStdString();
}

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, ReadsPairsWithBracesHonoured) {
    EXPECT_EQ(ODBCConnectString::Split(GetParam().text), GetParam().expected);
}

// Spaces around a key are dropped but those in a value are kept, and empty pairs are skipped. A
// key without '=' gets an empty value. An unclosed brace takes the rest of the text, so X=1 is not
// a pair there, and text between a closing brace and the next semicolon is discarded.
INSTANTIATE_TEST_SUITE_P(Texts, SplitTest,
                         testing::Values(
                             SplitCase{
                                 u"A=1;B=2", {{u"A", u"1"}, {u"B", u"2"}}
},
                             SplitCase{u" A = 1 ;;B=", {{u"A", u" 1 "}, {u"B", u""}}},
                             SplitCase{u"PWD={a;b=c};X=1", {{u"PWD", u"a;b=c"}, {u"X", u"1"}}},
                             SplitCase{u"PWD={a}}b};X=1", {{u"PWD", u"a}b"}, {u"X", u"1"}}},
                             SplitCase{u"PWD={open;X=1", {{u"PWD", u"open;X=1"}}},
                             SplitCase{u"FLAG;A=1", {{u"FLAG", u""}, {u"A", u"1"}}},
                             SplitCase{u"PWD={x}junk;A=1", {{u"PWD", u"x"}, {u"A", u"1"}}}));

TEST(ODBCConnectString, EveryFormattedValueSplitsBackToItself) {
    const std::vector<TString> values = {
        u"a;b", u"a}b", u"{x", u" x", u"a=b", u"}}{{;;==", u"x;DRIVER={y};UID=z", u"plain"};
    for (const TString& v : values) {
        // The UID pair after the value shows that the value ends where it should. For example,
        // }}{{;;== is written as {}}}}{{;;==} and must come back unchanged, with UID still a
        // separate pair.
        const TString text = ODBCConnectString::FormatKeyValuePair(u"PWD", v, kNarrow, false) + u";UID=u";
        const std::vector<KV> expected = {
            {u"PWD", v   },
            {u"UID", u"u"}
        };
        EXPECT_EQ(ODBCConnectString::Split(text), expected) << text.toStdString();
    }
}

TEST(ODBCConnectString, DriverWrittenInBracesStaysOneBracedName) {
    // For DRIVER, braces around the whole value count as quoting already done, so they are not
    // added twice.
    EXPECT_EQ(ODBCConnectString::FormatKeyValuePair(u"DRIVER", u"{PostgreSQL Unicode}", kSpecial, false),
              TString(u"DRIVER={PostgreSQL Unicode}"));
    EXPECT_EQ(ODBCConnectString::FormatKeyValuePair(u"DRIVER", u"{}", kSpecial, false),
              TString(u"DRIVER={}"));
    // a password in braces is data, not quoting
    EXPECT_EQ(ODBCConnectString::FormatKeyValuePair(u"PWD", u"{abc}", kNarrow, false),
              TString(u"PWD={{abc}}}"));
    // Starting and ending with braces is not enough to pass as quoted: the first closing brace
    // comes before ;PWD=, so the whole value is braced again and its closing braces are doubled.
    EXPECT_EQ(ODBCConnectString::FormatKeyValuePair(u"DRIVER", u"{a};PWD={b}", kSpecial, false),
              TString(u"DRIVER={{a}};PWD={b}}}"));
}

TEST(ODBCConnectString, RefusesFileAndDataSourceKeysAndUninstalledDrivers) {
    const std::set<TString> installed = {u"PostgreSQL Unicode"};
    EXPECT_TRUE(ODBCConnectString::IsRefusedKey({u"dsn", u"x"}, installed));
    EXPECT_TRUE(ODBCConnectString::IsRefusedKey({u"FileDSN", u"/tmp/a.dsn"}, installed));
    EXPECT_TRUE(ODBCConnectString::IsRefusedKey({u"SAVEFILE", u"/tmp/x"}, installed));
    EXPECT_TRUE(ODBCConnectString::IsRefusedKey({u"DRIVER", u"/tmp/evil.so"}, installed));
    // Key names are matched without regard to case, but the driver name must match an installed
    // one exactly, once its braces are removed.
    EXPECT_TRUE(ODBCConnectString::IsRefusedKey({u"Driver", u"{postgresql unicode}"}, installed));
    EXPECT_FALSE(ODBCConnectString::IsRefusedKey({u"Driver", u"{PostgreSQL Unicode}"}, installed));
    EXPECT_FALSE(ODBCConnectString::IsRefusedKey({u"DRIVER", u"PostgreSQL Unicode"}, installed));
    EXPECT_FALSE(ODBCConnectString::IsRefusedKey({u"SERVER", u"/tmp/x"}, installed));
}

TEST(ODBCConnectString, ProcessedExtrasDropRefusedKeysAndLogOnlyTheirNames) {
    LogCapture log;
    ODBCConnectString::AttributeMap attrs,
        overrides = {
            {u"DRIVER",          u"{PostgreSQL Unicode}"},
            {u"UseDeclareFetch", u"1"                   }
    };
    std::vector<TString> kept = {u"server"};
    // DRIVER, SAVEFILE and DSN are refused. usedeclarefetch matches an existing override despite
    // its case, so it changes that entry to 0 and leaves the text. Only Fetch=500 has no other
    // place and is returned.
    const TString result = ODBCConnectString::ProcessConnectionExtras(
        attrs, overrides, kept,
        u"DRIVER=/tmp/evil.so;SAVEFILE=/tmp/x;usedeclarefetch=0;Fetch=500;DSN=secret-dsn",
        {u"PostgreSQL Unicode"});
    EXPECT_EQ(result, TString(u"Fetch=500"));
    EXPECT_EQ(overrides[u"DRIVER"], TString(u"{PostgreSQL Unicode}"));
    EXPECT_EQ(overrides[u"UseDeclareFetch"], TString(u"0"));
    // The extras attribute is appended to the caller's list, and the entry already there stays.
    EXPECT_EQ(kept, (std::vector<TString>{u"server", ODBCConstants::attrODBCConnectStringExtras}));
    for (const char16_t* key : {u"\"DRIVER\"", u"\"SAVEFILE\"", u"\"DSN\""}) {
        bool found = false;
        for (const auto& line : log.LinesAt(3))
            found = found || line.text.contains(key);
        EXPECT_TRUE(found) << TString(key).toStdString();
    }
    // Looks through the lines of every level, since a refused value may hold a secret or a path
    // and must not be logged anywhere.
    for (const auto& line : log.Lines()) {
        EXPECT_FALSE(line.text.contains(u"evil")) << line.text.toStdString();
        EXPECT_FALSE(line.text.contains(u"secret-dsn")) << line.text.toStdString();
    }
}

TEST(ODBCConnectString, ExtrasMayReplaceTheDriverByAnInstalledName) {
    ODBCConnectString::AttributeMap attrs, overrides = {
                                               {u"DRIVER", u"{PostgreSQL Unicode}"}
    };
    std::vector<TString> kept;
    const TString result = ODBCConnectString::ProcessConnectionExtras(
        attrs, overrides, kept, u"DRIVER={PostgreSQL ANSI}", {u"PostgreSQL Unicode", u"PostgreSQL ANSI"});
    EXPECT_TRUE(result.empty());
    // The override is stored without braces, and the formatting step below puts them back because
    // the name holds a space.
    EXPECT_EQ(overrides[u"DRIVER"], TString(u"PostgreSQL ANSI"));
    EXPECT_EQ(ODBCConnectString::FormatKeyValuePair(u"DRIVER", overrides[u"DRIVER"], u" ", false),
              TString(u"DRIVER={PostgreSQL ANSI}"));
}

TEST(ODBCConnectString, ProcessedExtrasAreRequotedSoAValueAddsNoKeyword) {
    ODBCConnectString::AttributeMap attrs, overrides;
    std::vector<TString> kept;
    // Split removes the braces, so the value now holds a bare semicolon; joined without new
    // quoting, it would read back as a second pair with the key DRIVER.
    const TString result = ODBCConnectString::ProcessConnectionExtras(
        attrs, overrides, kept, u"ClientSecret={a;DRIVER=/tmp/x.so}", {});
    EXPECT_EQ(ODBCConnectString::Split(result), (std::vector<KV>{
                                                    {u"ClientSecret", u"a;DRIVER=/tmp/x.so"}
    }));
}

TEST(ODBCConnectString, ParseConnectStringSplitsKnownKeysFromExtras) {
    const ODBCConnectString::AttributeMap known = {
        {u"ClientId",     u""},
        {u"REFRESHTOKEN", u""}
    };
    // Matched keys are returned in the spelling of the known map, with their values unquoted. The
    // rest is quoted again: X={a}}} is read as a} and written back as {a}}}.
    const auto parsed = ODBCConnectString::ParseConnectString(
        u"clientid=abc;RefreshToken={t;k};Timeout=5;X={a}}}", true, known);
    EXPECT_EQ(parsed.at(u"ClientId"), TString(u"abc"));
    EXPECT_EQ(parsed.at(u"REFRESHTOKEN"), TString(u"t;k"));
    EXPECT_EQ(parsed.at(ODBCConstants::attrODBCConnectStringExtras), TString(u"Timeout=5;X={a}}}"));

    // With the flag off, a key that differs only in case is unknown and goes to the extras.
    const auto exact = ODBCConnectString::ParseConnectString(u"clientid=abc", false, known);
    EXPECT_EQ(exact.count(u"ClientId"), 0u);
    EXPECT_EQ(exact.at(ODBCConstants::attrODBCConnectStringExtras), TString(u"clientid=abc"));
}

} // namespace
