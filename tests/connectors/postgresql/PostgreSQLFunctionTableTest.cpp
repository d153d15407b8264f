// The PostgreSQL tables as data: what each family holds, unique keys, and formulas whose placeholders
// match the arguments they receive.
#include "connectors/postgresql/PostgreSQLFunctionTable.h"

#include "platform/zyndata/DialectFunction.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace {

using E = Expression;
using Entry = FunctionTableEntry;

// The argument array has a fixed size, and only its first arity entries belong to the row. Leaving
// the rest out keeps unused slots from becoming part of a key.
std::vector<E::Type> Args(const FunctionRow& row) {
    return {row.args.begin(), row.args.begin() + row.arity};
}

// Names an entry in failure messages. Formula entries have no function name of their own, so they
// are shown by the numbers of their date function and date part.
TString Describe(const Entry& e) {
    if (e.kind != Entry::Function)
        return TString::Format(u"formula %d/%d: %s", static_cast<int>(e.dateFunction),
                               static_cast<int>(e.datePart), TString(e.formula));
    return TString(e.row.name) + u": " + TString(e.row.formula);
}

// Placeholders %1..%n that a formula uses.
std::set<int> Placeholders(std::u16string_view formula) {
    // The bound is written as i + 1 < size so that the character after % can always be read and an
    // empty formula does not wrap the unsigned size. One digit is read, so "%3*-1" counts as 3,
    // and repeated placeholders collapse in the set.
    std::set<int> used;
    for (std::size_t i = 0; i + 1 < formula.size(); ++i)
        if (formula[i] == u'%' && formula[i + 1] >= u'1' && formula[i + 1] <= u'9')
            used.insert(formula[i + 1] - u'0');
    return used;
}

// Both ends are included, and a range that runs backwards is empty: Range(1, 0) is what a function
// without arguments must use.
std::set<int> Range(int from, int to) {
    std::set<int> out;
    for (int i = from; i <= to; ++i)
        out.insert(i);
    return out;
}

// Date arguments of each date-part function, as the base table registers them.
int DateArguments(E::DateFunction fn) {
    // The count leaves out the date part, which is %1. The dates therefore start at %2, and a
    // plain formula of DATEDIFF reaches %3.
    switch (fn) {
    case E::DF_DATENAME:
    case E::DF_DATEPART:
    case E::DF_DATETRUNC:
        return 1;
    case E::DF_DATEADD:
    case E::DF_DATEDIFF:
        return 2;
    }
    return 0;
}

TEST(PostgreSQLFunctionTable, HoldsEveryRegistrationOfTheBaseDialectByFamily) {
    std::map<TString, int> byFamily;
    for (const Entry& e : GetPostgreSQLFunctions()) {
        switch (e.kind) {
        case Entry::Function:
            // The kind is tested before the categories, so date-part functions and aggregates are
            // counted under their own names whatever categories they carry. The remaining
            // functions use the category mask as key, and 17 is a row with both bits 16 and 1.
            if (e.row.kind == FunctionRow::Datepart)
                ++byFamily[u"datepart"];
            else if (e.row.kind == FunctionRow::Aggregate)
                ++byFamily[u"aggregate"];
            else
                ++byFamily[TString::number(static_cast<int>(e.row.categories))];
            break;
        case Entry::DatepartFormula:
        case Entry::CustomSOWFormula:
            ++byFamily[u"datepart"];
            break;
        case Entry::SplitFunction:
            ++byFamily[u"split"];
            break;
        }
    }
    const std::map<TString, int> expected = {
        {u"64",        41}, // operators
        {u"1",         28}, // number functions
        {u"8",         18}, // type conversions
        {u"16",        20}, // ISNULL, IFNULL and IIF
        {u"17",        2 }, // ZN
        {u"2",         21}, // string functions
        {u"split",     1 }, //
        {u"4",         9 }, // date functions besides the date-part ones
        {u"datepart",  23}, // six date-part functions and their 17 formulas
        {u"aggregate", 25},
        {u"128",       1 }, // NUMBIN
    };
    // Comparing whole maps also catches a family that is not expected at all. The counts add up to
    // the 189 entries checked next, so a new row changes both numbers.
    EXPECT_EQ(byFamily, expected);
    EXPECT_EQ(GetPostgreSQLFunctions().size(), 189u);
}

TEST(PostgreSQLFunctionTable, NoNameAndArgumentTypesTwiceAndNoRowReplaces) {
    // The set is shared by both loops, so an 8.3 row that repeats a base row is found as well as a
    // repeat within one table. The same name with other argument types is a separate key.
    std::set<std::pair<TString, std::vector<E::Type>>> keys;
    for (const Entry& e : GetPostgreSQLFunctions()) {
        // Formulas and the split are not function rows, so they have no name and argument types to
        // compare here.
        if (e.kind != Entry::Function)
            continue;
        EXPECT_FALSE(e.row.replace) << Describe(e).toStdString();
        EXPECT_TRUE(keys.insert({TString(e.row.name), Args(e.row)}).second) << Describe(e).toStdString();
    }
    // The 8.3 rows add new functions and replace nothing.
    for (const Entry& e : GetPostgreSQL83Functions()) {
        ASSERT_EQ(e.kind, Entry::Function);
        EXPECT_FALSE(e.row.replace);
        EXPECT_EQ(e.row.categories, static_cast<std::uint32_t>(E::FC_STRING));
        EXPECT_TRUE(keys.insert({TString(e.row.name), Args(e.row)}).second) << Describe(e).toStdString();
    }
}

TEST(PostgreSQLFunctionTable, EveryFormulaUsesExactlyTheArgumentsItReceives) {
    std::vector<Entry> all(GetPostgreSQLFunctions().begin(), GetPostgreSQLFunctions().end());
    all.insert(all.end(), GetPostgreSQL83Functions().begin(), GetPostgreSQL83Functions().end());
    for (const Entry& e : all) {
        SCOPED_TRACE(Describe(e).toStdString());
        switch (e.kind) {
        case Entry::Function:
            if (e.row.kind == FunctionRow::Datepart) {
                // %1 is the date part (or, for DATEPARSE, the format), which a formula may leave out.
                std::set<int> used = Placeholders(e.row.formula);
                // For these rows the arity does not count %1, so a function with an arity of 2
                // must use %2 and %3. Inserting 1 makes a formula that leaves the date part out
                // pass the same comparison.
                used.insert(1);
                EXPECT_EQ(used, Range(1, e.row.arity + 1));
            } else {
                EXPECT_EQ(Placeholders(e.row.formula), Range(1, e.row.arity));
            }
            // An aggregate may carry a second formula for a single row, which uses at most one
            // placeholder and may use none. Other functions must leave it empty.
            if (e.row.kind == FunctionRow::Aggregate)
                EXPECT_LE(Placeholders(e.row.singleRow).size(), 1u);
            else
                EXPECT_TRUE(e.row.singleRow.empty());
            break;
        case Entry::DatepartFormula: {
            const std::set<int> used = Placeholders(e.formula);
            const int dates = DateArguments(e.dateFunction);
            // The highest placeholder must be the last date: %2 for DATEPART, %3 for DATEDIFF. The
            // check for %2 that follows catches a two-date formula that skips its first date.
            EXPECT_EQ(*used.rbegin(), dates + 1);
            EXPECT_TRUE(used.count(2));
            break;
        }
        case Entry::CustomSOWFormula: {
            const std::set<int> used = Placeholders(e.formula);
            // The start of week takes the place after the dates, one higher than in a plain
            // formula: %3 for DATEPART and %4 for DATEDIFF.
            EXPECT_EQ(*used.rbegin(), DateArguments(e.dateFunction) + 2) << "the start of week comes last";
            EXPECT_EQ(e.datePart, E::DP_WEEK);
            break;
        }
        case Entry::SplitFunction:
            EXPECT_EQ(Placeholders(e.formula), Range(1, 3));
            break;
        }
    }
}

TEST(PostgreSQLFunctionTable, DatepartFormulasFollowTheirFunction) {
    // A formula is registered right after its date-part function (or a sibling formula), so it
    // belongs to the function just registered.
    TString current;
    const std::map<E::DateFunction, TString> names = {
        {E::DF_DATENAME,  u"DATENAME" },
        {E::DF_DATEPART,  u"DATEPART" },
        {E::DF_DATEADD,   u"DATEADD"  },
        {E::DF_DATEDIFF,  u"DATEDIFF" },
        {E::DF_DATETRUNC, u"DATETRUNC"}
    };
    std::set<std::pair<int, int>> plain, custom;
    for (const Entry& e : GetPostgreSQLFunctions()) {
        if (e.kind == Entry::Function) {
            // Any other function clears the name, so a date-part formula placed after it matches
            // nothing and fails.
            current = e.row.kind == FunctionRow::Datepart ? TString(e.row.name) : TString();
            continue;
        }
        if (e.kind == Entry::SplitFunction)
            continue;
        EXPECT_EQ(current, names.at(e.dateFunction)) << Describe(e).toStdString();
        // Plain and custom formulas are tracked apart, because a function may have one of each for
        // the week but not two of the same kind.
        auto& seen = e.kind == Entry::DatepartFormula ? plain : custom;
        EXPECT_TRUE(seen.insert({e.dateFunction, e.datePart}).second) << Describe(e).toStdString();
    }
    // DATEADD is absent: adding weeks moves a date by seven days each, whichever day the week
    // starts on.
    EXPECT_EQ(custom, (std::set<std::pair<int, int>>{
                          {E::DF_DATENAME,  E::DP_WEEK},
                          {E::DF_DATEPART,  E::DP_WEEK},
                          {E::DF_DATEDIFF,  E::DP_WEEK},
                          {E::DF_DATETRUNC, E::DP_WEEK}
    }));
}

TEST(PostgreSQLFunctionTable, OnlyTheNinePointZeroSplitCountsFromTheRight) {
    const auto base = GetPostgreSQLFunctions();
    int splits = 0;
    for (const Entry& e : base)
        if (e.kind == Entry::SplitFunction) {
            ++splits;
            // An empty right formula is what makes the dialects before 9.0 refuse a negative
            // token.
            EXPECT_TRUE(e.rightFormula.empty());
            EXPECT_FALSE(e.replace);
        }
    EXPECT_EQ(splits, 1);

    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(GetPostgreSQL90Functions().size(), 1u);
    const Entry& split90 = GetPostgreSQL90Functions()[0];
    EXPECT_EQ(split90.kind, Entry::SplitFunction);
    // The base table already holds a split, so this entry must replace it; otherwise SPLIT would
    // be registered twice.
    EXPECT_TRUE(split90.replace);
    EXPECT_EQ(TString(split90.rightFormula),
              TString(u"REVERSE(SPLIT_PART(REVERSE(%1), REVERSE(%2), %3*-1))"));
}

} // namespace
