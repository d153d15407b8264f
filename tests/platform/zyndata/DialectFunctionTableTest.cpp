/*
 * Exercises the table that maps a function name and argument types to a formula, and the step that
 * fills a formula's placeholders. Rows are added first and then looked up, either by exact types
 * or by the closest match that widening allows. Date part formulas are set and found separately,
 * by function and part. The last test covers substitution on plain strings, with no table
 * involved.
 */
#include "platform/zyndata/DialectFunctionTable.h"

#include <gtest/gtest.h>

namespace {
using E = Expression;

// Result type and class are the same for every row, so the tests tell rows apart by name, argument
// types and formula.
RefCntPtr<DialectFunction> Row(const TString& name, std::vector<E::Type> args, const TString& formula) {
    return MakeRefCnt<DialectFunction>(name, E::FC_NUMBER, E::ET_REAL, std::move(args), formula);
}
} // namespace

TEST(DialectFunctionTable, LaterRowReplacesOnlyWhenFlagged) {
    DialectFunctionTable t;
    EXPECT_EQ(t.Add(Row(u"ABS", {E::ET_REAL}, u"ABS(%1)"), false), DialectFunctionTable::AddResult::Added);
    // Without the replace flag the first row stays and the clash is recorded as a duplicate, which
    // is why the lookup still gives ABS(%1).
    EXPECT_EQ(t.Add(Row(u"ABS", {E::ET_REAL}, u"FABS(%1)"), false),
              DialectFunctionTable::AddResult::DuplicateKept);
    EXPECT_EQ(t.FindExact(u"ABS", {E::ET_REAL})->GetFormula(), TString(u"ABS(%1)"));
    EXPECT_EQ(t.GetDuplicates().size(), 1u);
    EXPECT_EQ(t.Add(Row(u"ABS", {E::ET_REAL}, u"@ %1"), true), DialectFunctionTable::AddResult::Replaced);
    EXPECT_EQ(t.FindExact(u"ABS", {E::ET_REAL})->GetFormula(), TString(u"@ %1"));
    // Same name, other argument types: a row of its own.
    EXPECT_EQ(t.Add(Row(u"ABS", {E::ET_INT}, u"IABS(%1)"), false), DialectFunctionTable::AddResult::Added);
    EXPECT_EQ(t.size(), 2u);
}

TEST(DialectFunctionTable, LookupPrefersExactTypesThenFewestWidenings) {
    DialectFunctionTable t;
    t.Add(Row(u"==", {E::ET_REAL, E::ET_REAL}, u"real"), false);
    t.Add(Row(u"==", {E::ET_DATETIME, E::ET_DATETIME}, u"datetime"), false);
    t.Add(Row(u"==", {E::ET_INT, E::ET_REAL}, u"int-real"), false);
    struct Case {
        std::vector<E::Type> args;
        const char16_t* expected;
    };
    // Two integers fit "int-real" with one widening and "real" with two, so "int-real" wins. A
    // real does not narrow to an integer, so real and int falls to "real". An unknown type can
    // stand in for a datetime. Strings match no row, and a differing argument count rules out a
    // match.
    const Case cases[] = {
        {{E::ET_REAL, E::ET_REAL},        u"real"    },
        {{E::ET_INT, E::ET_REAL},         u"int-real"},
        {{E::ET_INT, E::ET_INT},          u"int-real"},
        {{E::ET_REAL, E::ET_INT},         u"real"    },
        {{E::ET_DATE, E::ET_DATETIME},    u"datetime"},
        {{E::ET_UNKNOWN, E::ET_DATETIME}, u"datetime"},
        {{E::ET_STRING, E::ET_STRING},    nullptr    },
        {{E::ET_REAL},                    nullptr    },
    };
    for (const Case& c : cases) {
        const DialectFunction* f = t.Find(u"==", c.args);
        if (!c.expected) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetFormula(), TString(c.expected));
    }
    EXPECT_EQ(t.Find(u"NOPE", {}), nullptr);
}

TEST(DialectFunctionTable, EmptyDatepartFormulaFallsBack) {
    DialectFunctionTable t;
    t.SetDatepartFormula(E::DF_DATEPART, E::DP_WEEK, u"WEEK(%2)");
    ASSERT_NE(t.FindDatepartFormula(E::DF_DATEPART, E::DP_WEEK), nullptr);
    t.SetDatepartFormula(E::DF_DATEPART, E::DP_WEEK, u"ISOWEEK(%2)");
    EXPECT_EQ(*t.FindDatepartFormula(E::DF_DATEPART, E::DP_WEEK), TString(u"ISOWEEK(%2)"));
    // An empty formula removes the entry set above, so both lookups report null and not an empty
    // string.
    t.SetDatepartFormula(E::DF_DATEPART, E::DP_WEEK, u"");
    EXPECT_EQ(t.FindDatepartFormula(E::DF_DATEPART, E::DP_WEEK), nullptr);
    EXPECT_EQ(t.FindDatepartFormulaForCustomSOW(E::DF_DATEPART, E::DP_WEEK), nullptr);
}

TEST(DialectFunction, SubstitutionIsOnePassAndKeepsUnfilledPlaceholders) {
    // A percent sign not followed by a number is ordinary text, so the one in the middle survives.
    EXPECT_EQ(DialectFunction::Substitute(u"(%1 % %2)", {u"a", u"b"}), TString(u"(a % b)"));
    // An argument holding a placeholder is not filled again.
    EXPECT_EQ(DialectFunction::Substitute(u"CONCAT(%1, %2)", {u"'%2'", u"x"}), TString(u"CONCAT('%2', x)"));
    EXPECT_EQ(DialectFunction::Substitute(u"F(%1, %3)", {u"a"}), TString(u"F(a, %3)"));
    // The result is the largest number used, not how many placeholders occur: %1 appears twice
    // here and the answer is 2.
    EXPECT_EQ(DialectFunction::HighestPlaceholder(u"(%1 + %2 * INTERVAL '1 %1')"), 2);
    EXPECT_EQ(DialectFunction::HighestPlaceholder(u"PI()"), 0);
}
