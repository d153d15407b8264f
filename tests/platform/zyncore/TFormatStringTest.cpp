/*
 * Checks placeholder filling, in which each arg call replaces the lowest number still open
 * wherever it occurs.
 */
#include "platform/zyncore/TFormatString.h"

#include <gtest/gtest.h>

TEST(TFormatString, FillsLowestPlaceholderEverywhere) {
    EXPECT_EQ(TFormatString(u"%1 (%2.%1)").arg(u"a").arg(u"b").ToString(), TString(u"a (b.a)"));
    // The lowest number goes first, not the leftmost, so x lands in %1.
    EXPECT_EQ(TFormatString(u"%2 %1").arg(u"x").ToString(), TString(u"%2 x"));
}

TEST(TFormatString, UnfilledPlaceholderStays) {
    TFormatString f(u"%1 and %3");
    f.arg(u"x");
    EXPECT_EQ(f.ToString(), TString(u"x and %3"));
    EXPECT_EQ(f.UnfilledCount(), 1);
}

TEST(TFormatString, ArgumentTextIsNotScannedAgain) {
    // The inserted %2 is text by now; y must go to the original %2.
    EXPECT_EQ(TFormatString(u"%1-%2").arg(u"%2").arg(u"y").ToString(), TString(u"%2-y"));
}

TEST(TFormatString, NumericArguments) {
    // Base 16, at least four digits, padded with 0: 0xe9 becomes 00e9.
    EXPECT_EQ(TFormatString(u"U&\\%1").arg(0xe9, 4, 16, u'0').ToString(), TString(u"U&\\00e9"));
    EXPECT_EQ(TFormatString(u"%1").arg(2.5, 'f', 3).ToString(), TString(u"2.500"));
    EXPECT_EQ(TFormatString(u"%1 of %10").arg(1).arg(10).ToString(), TString(u"1 of 10"));
}
