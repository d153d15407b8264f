// The MySQL tables as data: unique keys unless a row replaces one, and formulas whose placeholders match
// the arguments they receive. Every row is also run on the real server (MySQLServerTest).
#include "connectors/mysql/MySQLFunctionTable.h"

#include "platform/zyncore/TString.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace {

using E = Expression;

// Only the first arity entries of args belong to the signature, so a row of arity 1 gives a
// one-element vector whatever the rest of the array holds. The uniqueness test compares these
// vectors, and stray trailing entries would make equal signatures look different.
std::vector<E::Type> Args(const FunctionRow& row) {
    return {row.args.begin(), row.args.begin() + row.arity};
}

// Collects each digit that follows a percent sign once: "%1 + %2 * %1" gives {1, 2}. A single
// digit is read, %0 is ignored, and the i + 1 bound keeps both an empty formula and a trailing
// percent sign from being read past the end.
std::set<int> Placeholders(std::u16string_view formula) {
    std::set<int> used;
    for (std::size_t i = 0; i + 1 < formula.size(); ++i)
        if (formula[i] == u'%' && formula[i + 1] >= u'1' && formula[i + 1] <= u'9')
            used.insert(formula[i + 1] - u'0');
    return used;
}

// The number of arguments besides the date part. A date function that is not listed gives 0, which
// limits its date-part formulas to %1 in CheckPlaceholders, so a new function has to be added here
// too.
int DateArguments(E::DateFunction fn) {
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

// The set is ordered, so its last element is the greatest. No placeholders gives 0, which equals
// the arity of a row without arguments.
int Highest(const std::set<int>& used) {
    return used.empty() ? 0 : *used.rbegin();
}

void CheckPlaceholders(FunctionTableEntries entries) {
    for (const FunctionTableEntry& e : entries) {
        // Function entries keep their formula in the nested row, the other kinds in the entry
        // itself.
        const TString formula(e.kind == FunctionTableEntry::Function ? e.row.formula : e.formula);
        SCOPED_TRACE(formula.toStdString());
        const std::set<int> used = Placeholders(formula.str());
        switch (e.kind) {
        case FunctionTableEntry::Function:
            if (e.row.kind == FunctionRow::Datepart) {
                // %1 is the date-part word, %2.. the arguments.
                EXPECT_LE(Highest(used), e.row.arity + 1);
            } else {
                // Together the two checks prove that %1 to %arity all occur. With arity 2, {2}
                // passes the first but has size 1, while {1, 3} has the right size but the wrong
                // maximum.
                EXPECT_EQ(Highest(used), e.row.arity);
                EXPECT_EQ(used.size(), static_cast<std::size_t>(e.row.arity));
            }
            if (e.row.kind == FunctionRow::Aggregate) {
                EXPECT_LE(Highest(Placeholders(e.row.singleRow)), 1);
            }
            break;
        case FunctionTableEntry::DatepartFormula:
            // This is a limit and not an equality, because a formula for one fixed date part may
            // leave an argument out. For DATEDIFF it is 2 + 1 = 3.
            EXPECT_LE(Highest(used), DateArguments(e.dateFunction) + 1);
            break;
        case FunctionTableEntry::CustomSOWFormula:
            // The start of week follows the date arguments.
            EXPECT_EQ(Highest(used), DateArguments(e.dateFunction) + 2);
            break;
        case FunctionTableEntry::SplitFunction:
            EXPECT_EQ(Highest(used), 3);
            // The set in used covers only the entry's own formula, so the second formula is
            // scanned separately.
            EXPECT_EQ(Highest(Placeholders(e.rightFormula)), 3);
            break;
        }
    }
}

TEST(MySQLFunctionTable, PlaceholdersMatchTheArgumentsOfEveryRow) {
    CheckPlaceholders(GetMySQLFunctions());
    CheckPlaceholders(GetMySQL41Functions());
}

TEST(MySQLFunctionTable, KeysAreUniqueAndOnlyReplacingRowsRepeatThem) {
    std::set<std::pair<TString, std::vector<E::Type>>> base;
    std::set<std::pair<int, int>> formulas;
    std::set<std::pair<int, int>> customWeeks;
    int splits = 0;
    for (const FunctionTableEntry& e : GetMySQLFunctions()) {
        switch (e.kind) {
        case FunctionTableEntry::Function:
            // insert reports false in second when the key is already there, which is how a
            // duplicate shows. Overloads of one name pass because their argument types are part of
            // the key.
            EXPECT_TRUE(base.insert({TString(e.row.name), Args(e.row)}).second)
                << TString(e.row.name).toStdString();
            break;
        case FunctionTableEntry::DatepartFormula:
            EXPECT_TRUE(formulas.insert({e.dateFunction, e.datePart}).second);
            break;
        case FunctionTableEntry::CustomSOWFormula:
            EXPECT_TRUE(customWeeks.insert({e.dateFunction, e.datePart}).second);
            EXPECT_EQ(e.datePart, E::DP_WEEK);
            break;
        case FunctionTableEntry::SplitFunction:
            ++splits;
            break;
        }
    }
    EXPECT_EQ(splits, 1);
    // Every custom week formula overrides a part that also has a default-week formula.
    for (const auto& key : customWeeks)
        EXPECT_TRUE(formulas.count(key) != 0);
    for (const FunctionTableEntry& e : GetMySQL41Functions()) {
        // An ASSERT ends the test at once, since everything below reads e.row.
        ASSERT_EQ(e.kind, FunctionTableEntry::Function);
        const bool known = base.count({TString(e.row.name), Args(e.row)}) != 0;
        // The conversions replace base rows; DIV and DATEPARSE are new.
        EXPECT_EQ(known, e.row.kind != FunctionRow::Datepart && e.row.name != u"DIV")
            << TString(e.row.name).toStdString();
        // A row that repeats a base key has to declare it through replace; a new key sets no
        // demand on the flag.
        if (known) {
            EXPECT_TRUE(e.replace);
        }
    }
}

} // namespace
