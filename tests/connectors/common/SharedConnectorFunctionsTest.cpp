/*
 * Covers the small helpers connectors share: text concatenation, a constant-returning callback and
 * two process-wide option flags.
 */
#include "connectors/common/SharedConnectorFunctions.h"

#include "connectors/common/ConnectionOptionFlags.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedConnectorFunctions, ConcatenatesInBothOrders) {
    EXPECT_EQ(ConcatTStringWide(TString(u"Warning: "), u"name"), TString(u"Warning: name"));
    EXPECT_EQ(ConcatWideTString(u"Warning: ", TString(u"name")), TString(u"Warning: name"));
    EXPECT_EQ(ConcatTStringWide(TString(), u""), TString());
}

// A null pointer counts as empty text on either side instead of being dereferenced.
TEST(SharedConnectorFunctions, NullWideTextAddsNothing) {
    EXPECT_EQ(ConcatTStringWide(TString(u"a"), nullptr), TString(u"a"));
    EXPECT_EQ(ConcatWideTString(nullptr, TString(u"b")), TString(u"b"));
}

// Tried with no attributes and with one, since the answer must not depend on them.
TEST(SharedConnectorFunctions, ReturnOneIgnoresTheAttributes) {
    EXPECT_EQ(static_cast<int>(ReturnOne({})), 1);
    EXPECT_EQ(static_cast<int>(ReturnOne({
                  {u"class", u"postgres"}
    })),
              1);
}

// The defaults are read before anything is set, so no earlier test may change these flags.
TEST(ConnectionOptionFlags, DefaultsAndStoredValues) {
    EXPECT_TRUE(GetOracleAllowPathLoadOption());
    EXPECT_FALSE(GetPostgreSQLAnsiOption());
    SetOracleAllowPathLoadOption(false);
    SetPostgreSQLAnsiOption(true);
    EXPECT_FALSE(GetOracleAllowPathLoadOption());
    EXPECT_TRUE(GetPostgreSQLAnsiOption());
    // The flags outlive the test, so the defaults are put back.
    SetOracleAllowPathLoadOption(true);
    SetPostgreSQLAnsiOption(false);
}

} // namespace
