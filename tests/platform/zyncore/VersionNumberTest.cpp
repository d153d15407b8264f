/*
 * Checks reading, ordering and writing of version numbers held as a list of unsigned 32-bit parts.
 * The parser skips a given number of words, then reads numbers divided by either of two separators
 * until something else comes. Ordering goes part by part and takes missing parts as zero, so
 * versions with different part counts can be equal. Writing has a full form of at least three
 * parts and a short one without trailing zeros.
 */
#include "platform/zyncore/VersionNumber.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint32_t> Parts(const TString& text, char16_t sep1, char16_t sep2, int skip) {
    return VersionNumber(text, sep1, sep2, skip).GetParts();
}

} // namespace

TEST(VersionNumber, ParsesTextsAsDriversAndServersReportThem) {
    using P = std::vector<std::uint32_t>;
    // With a space as second separator, "PostgreSQL 9.4.1 on ..." and one skipped word gives 9, 4,
    // 1, and the word "on" ends the reading. Leading zeros and spaces are dropped, an empty part
    // ends the list ("1..2" gives 1), and a text that does not start with a digit gives no parts.
    // Skipping more words than there are also gives none. A part too large for 32 bits is held at
    // 4294967295 and reading goes on with the next.
    const struct {
        const char16_t* text;
        char16_t sep1, sep2;
        int skip;
        P expected;
    } cases[] = {
        {u"9.4.1",                                             u'.', u'-', 0, P{9, 4, 1}       },
        {u"09.04.0001",                                        u'.', u'-', 0, P{9, 4, 1}       },
        {u"PostgreSQL 9.4.1 on x86_64-pc-linux-gnu",           u'.', u' ', 1, P{9, 4, 1}       },
        {u"8.0.2 on i686",                                     u'.', u' ', 0, P{8, 0, 2}       },
        {u"5.1.13-1",                                          u'.', u'-', 0, P{5, 1, 13, 1}   },
        {u"14",                                                u'.', u'-', 0, P{14}            },
        {u"10.2 beta",                                         u'.', u'-', 0, P{10, 2}         },
        {u"  7.1",                                             u'.', u'-', 0, P{7, 1}          },
        {u"Vertica Database server version 7.1.2 is required", u'.', u' ', 4, P{7, 1, 2}       },
        {u"Detected server version 6.1.3.",                    u'.', u' ', 3, P{6, 1, 3}       },
        {u"6.0.0",                                             u'.', u' ', 0, P{6, 0, 0}       },
        {u"1.2.",                                              u'.', u'-', 0, P{1, 2}          },
        {u"1..2",                                              u'.', u'-', 0, P{1}             },
        {u"v7.1.2-0",                                          u'.', u'-', 0, P{}              },
        {u"",                                                  u'.', u'-', 0, P{}              },
        {u"only words here",                                   u'.', u' ', 1, P{}              },
        {u"two words",                                         u'.', u' ', 5, P{}              },
        {u"99999999999.1",                                     u'.', u'-', 0, P{4294967295u, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parts(c.text, c.sep1, c.sep2, c.skip), c.expected) << TString(c.text).toStdString();
}

TEST(VersionNumber, OrdersPartByPartWithMissingPartsAsZero) {
    const VersionNumber empty(u"", u'.', u'-', 0);
    // No parts at all compares equal to three zero parts.
    EXPECT_EQ(empty, VersionNumber(0, 0, 0));
    EXPECT_EQ(VersionNumber(u"9.4", u'.', u'-'), VersionNumber(9, 4, 0));
    const struct {
        VersionNumber a, b;
        int expected;
    } cases[] = {
        {VersionNumber(9,          0,                      0),                 VersionNumber(8,                                               3,0), 1},
        {VersionNumber(8,                       3,                                             0),                                                 VersionNumber(8,                                                                                       3,1), -1},
        {VersionNumber(u"10.0",                       u'.',                                           u'-'),                                                           VersionNumber(9,                                  6,24), 1},
        {VersionNumber(u"9.4.1.1",                   u'.',u'-'),VersionNumber(9,4,1), 1},
        {VersionNumber(u"14", u'.', u'-'),                               VersionNumber(14,                                                                                                                                       0, 0), 0},
        {empty,                       VersionNumber(0,                                             0,                                             1),                                                                                                      -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.compare(c.b), c.expected) << c.a.GetAsString().toStdString();
        // Swapping the sides must exactly flip the sign, which also fixes the results to -1, 0 and
        // 1.
        EXPECT_EQ(c.b.compare(c.a), -c.expected);
    }
    // The first part decides, so the larger second part of 7.3.0 does not matter.
    EXPECT_TRUE(VersionNumber(7, 3, 0) < VersionNumber(8, 2, 0));
}

TEST(VersionNumber, WritesFullAndShortForms) {
    // The full form pads "14" to 14.0.0 but does not cut the four parts of 9.4.1.5. The short form
    // drops only zeros at the end: 6.1.0 becomes 6.1, 1.0.2 keeps its inner zero, and a version of
    // nothing but zeros keeps a single 0.
    const struct {
        VersionNumber v;
        const char16_t* full;
        const char16_t* numbers;
    } cases[] = {
        {VersionNumber(7,          0,        0),       u"7.0.0",   u"7"      },
        {VersionNumber(6,          1,        0),       u"6.1.0",   u"6.1"    },
        {VersionNumber(u"14",      u'.',     u'-'),    u"14.0.0",  u"14"     },
        {VersionNumber(u"9.4.1.5", u'.',     u'-'),    u"9.4.1.5", u"9.4.1.5"},
        {VersionNumber(),          u"0.0.0", u"0"    },
        {VersionNumber(1,                      0,                      2), u"1.0.2",           u"1.0.2"      },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.GetAsString(), c.full);
        EXPECT_EQ(c.v.GetNumbersAsString(u'.'), c.numbers);
    }
    EXPECT_EQ(VersionNumber(6, 1, 0).GetNumbersAsString(u'_'), u"6_1");
}

TEST(VersionNumber, TruncateKeepsTheFirstPartsAndCountsThem) {
    VersionNumber v(u"9.4.1.7", u'.', u'-');
    EXPECT_EQ(v.GetPartCount(), 4);
    // Works on a temporary copy, so v still has its four parts for the checks that follow.
    EXPECT_EQ(VersionNumber(v).Truncate(3).GetParts(), (std::vector<std::uint32_t>{9, 4, 1}));
    // Two parts are left here; the comparison with 9.4.0 holds because the missing third counts as
    // zero.
    EXPECT_EQ(VersionNumber(v).Truncate(2), VersionNumber(9, 4, 0));
    // A limit above the part count changes nothing and adds no zeros.
    EXPECT_EQ(VersionNumber(v).Truncate(9).GetPartCount(), 4);
    EXPECT_EQ(VersionNumber(v).Truncate(0).GetPartCount(), 0);
    EXPECT_EQ(v.GetPart(7), 0u);
    // An index outside the list on either side reads as zero, in line with how missing parts
    // compare.
    EXPECT_EQ(v.GetPart(-1), 0u);
}
