/*
 * Pins the texts the Google connector shares with its driver and its stored connections:
 * separators, defaults, the error pattern and the setting names. Most are compared with literals,
 * so a changed character fails here.
 */
#include "connectors/common/GoogleConnectorConstants.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using G = GoogleConnectorConstants;

// Each composite is base, character, base, which gives 3 + 1 + 3 = 7 code units.
TEST(GoogleConnectorConstants, CompositeSeparatorsAreTheBaseAroundTheirCharacter) {
    ASSERT_EQ(G::sepBase.size(), 3u);
    EXPECT_EQ(G::sepBase, std::u16string_view(u"\u17F5\u1801\u17F5"));
    EXPECT_EQ(std::u16string(G::sepList), std::u16string(G::sepBase) + u";" + std::u16string(G::sepBase));
    EXPECT_EQ(std::u16string(G::sepPair), std::u16string(G::sepBase) + u"=" + std::u16string(G::sepBase));
    EXPECT_EQ(G::sepList.size(), 7u);
    EXPECT_EQ(G::sepPair.size(), 7u);
}

// The run of four spaces in the segment name is part of the value and must not be collapsed.
TEST(GoogleConnectorConstants, DefaultsKeepTheirExactText) {
    EXPECT_EQ(G::valueDefaultSegmentName, std::u16string_view(u"All Visits    (-1)"));
    EXPECT_EQ(G::valueDefaultSegmentId, std::u16string_view(u"-1"));
    EXPECT_EQ(G::valueDefaultDimensions, std::u16string_view(u"ga:date"));
    EXPECT_EQ(G::valueDefaultCatalog, std::u16string_view(u"publicdata"));
    // Single backslashes in the pattern itself.
    EXPECT_EQ(G::patternUnknownField,
              std::u16string_view(u"(Unknown|No such) (dimension|metric)\\(s\\): ga:"));
    // The literal searched for is two backslashes after C++ unescaping; finding them would mean
    // the pattern was escaped twice.
    EXPECT_EQ(G::patternUnknownField.find(u"\\\\"), std::u16string_view::npos);
}

TEST(GoogleConnectorConstants, DriverSettingsDifferFromTheAttributesTheyAreCopiedFrom) {
    // The configuration copies CLIENTID to ClientId and CLIENTSECRET to ClientSecret.
    EXPECT_NE(G::attrClientId, G::driverClientId);
    // The names differ in case alone, so the comparison has to be case-sensitive.
    EXPECT_NE(G::attrClientSecret, G::driverClientSecret);
    // The refresh token keeps its name when copied.
    EXPECT_EQ(G::attrRefreshToken, G::driverRefreshToken);
}

} // namespace
