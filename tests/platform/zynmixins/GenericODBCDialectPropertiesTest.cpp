/*
 * Checks the record that carries a driver's dialect properties: its empty starting state, its
 * type-code map, the order of its conversion pairs and the independence of copies. The map is
 * written and read through free functions that take the record as their first argument.
 */
#include "platform/zynmixins/GenericODBCDialectProperties.h"

#include <gtest/gtest.h>

namespace {

using GenericODBC::DialectProperties;

TEST(GenericODBCDialectProperties, FreshRecordHasEmptyTextsSetsAndDefinedScalars) {
    const DialectProperties r;
    EXPECT_TRUE(r.quoteText.empty() && r.secondText.empty() && r.identifierChars.empty());
    for (const auto* s : {&r.set11, &r.set12, &r.set13, &r.set14, &r.set15, &r.set16, &r.set17, &r.set18,
                          &r.set19, &r.set20, &r.set21, &r.set22, &r.set23, &r.set28, &r.set29})
        EXPECT_TRUE(s->empty());
    EXPECT_TRUE(r.pairs24.empty() && r.pairs25.empty() && r.pairs26.empty() && r.pairs27.empty());
    EXPECT_FALSE(r.flagByte2);
    EXPECT_FALSE(r.flagByte3);
}

TEST(GenericODBCDialectProperties, TypeMapKeepsTheLastWriteForACode) {
    DialectProperties r;
    GenericODBC::SetTypeMapping(r, 3, 4);
    GenericODBC::SetTypeMapping(r, 4, 12);
    // Replaces the 4 stored for code 3 instead of adding a second entry, so the size below stays
    // 2.
    GenericODBC::SetTypeMapping(r, 3, 8);
    EXPECT_EQ(GenericODBC::FindTypeMapping(r, 3), 8);
    EXPECT_EQ(GenericODBC::FindTypeMapping(r, 4), 12);
    EXPECT_EQ(GenericODBC::FindTypeMapping(r, 5), std::nullopt);
    EXPECT_EQ(r.pairs27.size(), 2u);
    // negative codes are keys like any other
    GenericODBC::SetTypeMapping(r, -9, 1);
    EXPECT_EQ(GenericODBC::FindTypeMapping(r, -9), 1);
}

TEST(GenericODBCDialectProperties, ConversionPairsOrderTheSecondCodeUnsigned) {
    DialectProperties r;
    r.pairs26.insert({1, -1});
    r.pairs26.insert({1, 2});
    r.pairs26.insert({1, 2});
    ASSERT_EQ(r.pairs26.size(), 2u);
    // Compared as unsigned, -1 is the largest value, so {1, 2} sorts first; a signed comparison
    // would put {1, -1} in front.
    EXPECT_EQ(r.pairs26.begin()->second, 2);
}

TEST(GenericODBCDialectProperties, CopyIsIndependentOfTheSource) {
    DialectProperties a;
    a.quoteText = u"\"";
    a.limit = DialectProperties::kNoLimit;
    for (int code = 0; code < 5000; ++code)
        a.set11.insert(code);
    // 7 is already among 0 to 4999, so the count stays at 5000.
    a.set11.insert(7);
    EXPECT_EQ(a.set11.size(), 5000u);
    DialectProperties b;
    b = a;
    // Changing the source after the assignment would show up in b if the two shared storage.
    a.set11.clear();
    a.quoteText = u"`";
    EXPECT_EQ(b.set11.size(), 5000u);
    EXPECT_EQ(b.quoteText, TString(u"\""));
    EXPECT_EQ(b.limit, 65535);
}

} // namespace
