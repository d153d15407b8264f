// SPLIT written with the dialect's own FIND, MID, LEN and concatenation. The texts here show the shape;
// the PostgreSQL server tests run the same construction against split_part.
#include "platform/zyndata/RecursiveSplitFunction.h"

#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLDialect.h"
#include "platform/zyndata/testing/ThrownDataSourceException.h"

#include <gtest/gtest.h>

namespace {

using E = Expression;

// Argument types for the rows below, with S for string and R for real.
constexpr E::Type kSSR[] = {E::ET_STRING, E::ET_STRING, E::ET_REAL};
constexpr E::Type kSRR[] = {E::ET_STRING, E::ET_REAL, E::ET_REAL};
constexpr E::Type kS[] = {E::ET_STRING};
constexpr E::Type kSS[] = {E::ET_STRING, E::ET_STRING};
// The order matters: LEN and concatenation come last, so a dialect built from the first two rows
// lacks exactly these.
constexpr FunctionRow kRows[] = {
    Fn(u"FIND", E::FC_STRING, E::ET_INT, u"F(%1,%2,%3)", kSSR),
    Fn(u"MID", E::FC_STRING, E::ET_STRING, u"M(%1,%2,%3)", kSRR),
    Fn(u"LEN", E::FC_STRING, E::ET_INT, u"L(%1)", kS),
    Fn(E::OPFN_PLUS, E::FC_OPERATOR, E::ET_STRING, u"(%1||%2)", kSS),
};

class StringDialect : public SQLDialect {
public:
    explicit StringDialect(std::size_t rows = std::size(kRows))
        : SQLDialect(u"strings", VersionNumber(1, 0, 0), true) {
        AddFunctionRows(FunctionRows(kRows, rows));
    }
};

TEST(RecursiveSplitFunction, FindsEachTokensStartFromThePreviousOne) {
    const StringDialect dialect;
    const RecursiveSplitFunction split(dialect, u"REV(%1)");
    // The delimiter is appended so that the last token ends at one too. For `a-b` the text is
    // `a-b-`, FIND gives 2 and the length is 2 - 1 = 1, which cuts out `a`. NULLIF turns "not
    // found", 0, into NULL, which then passes through the arithmetic.
    const TString first = u"M((t||d),1,(NULLIF(F((t||d),d,1), 0) - 1))";
    EXPECT_EQ(split.Format({u"t", u"d", u"1"}),
              u"(CASE WHEN t IS NULL OR d IS NULL THEN NULL ELSE COALESCE(" + first + u", '') END)");

    // Token 2 starts after the first delimiter: in `a-b-` that is 2 + 1 = 3. The next delimiter is
    // at 4, so the length is 4 - 3 = 1 and the token is `b`.
    const TString start2 = u"(NULLIF(F((t||d),d,1), 0) + L(d))";
    const TString second =
        u"M((t||d)," + start2 + u",(NULLIF(F((t||d),d," + start2 + u"), 0) - " + start2 + u"))";
    EXPECT_EQ(split.Format({u"t", u"d", u"2"}),
              u"(CASE WHEN t IS NULL OR d IS NULL THEN NULL ELSE COALESCE(" + second + u", '') END)");

    // From the right: the same over the reversed text and delimiter, reversed back.
    const TString last = u"REV(M((REV(t)||REV(d)),1,(NULLIF(F((REV(t)||REV(d)),REV(d),1), 0) - 1)))";
    EXPECT_EQ(split.Format({u"t", u"d", u"-1"}),
              u"(CASE WHEN t IS NULL OR d IS NULL THEN NULL ELSE COALESCE(" + last + u", '') END)");
    // Tokens count from 1 or from -1, so 0 names none and no text function is written.
    EXPECT_EQ(split.Format({u"t", u"d", u"0"}), TString(u"NULL"));
}

TEST(RecursiveSplitFunction, CanMakeEmptyTokensNull) {
    const StringDialect dialect;
    RecursiveSplitFunction split(dialect, u"");
    // Nothing turns NULL into an empty string in this mode, so the CASE guard for null inputs is
    // not needed either.
    split.SetUseNullForEmptyResult(true);
    EXPECT_EQ(split.Format({u"t", u"d", u"1"}),
              TString(u"NULLIF(M((t||d),1,(NULLIF(F((t||d),d,1), 0) - 1)), '')"));
}

TEST(RecursiveSplitFunction, RefusesWhatTheDialectCannotWrite) {
    const auto failure = [](const RecursiveSplitFunction& split, const TString& token) {
        return ThrownDataSourceException([&] { split.Format({u"t", u"d", token}); });
    };
    const StringDialect dialect;
    // An empty reverse template rules out counting from the right; counting from the left works
    // with it, as the test above shows.
    EXPECT_EQ(failure(RecursiveSplitFunction(dialect, u""), u"-1"),
              DataSourceExceptionType::UnsupportedOperation);
    // The nesting is unrolled while the SQL is written, so the token must be a number, not a
    // column whose value is known only to the server.
    EXPECT_EQ(failure(RecursiveSplitFunction(dialect, u"REV(%1)"), u"n"),
              DataSourceExceptionType::InvalidQuery);
    // Without LEN and concatenation there is nothing to write it with.
    const StringDialect poor(2);
    EXPECT_EQ(failure(RecursiveSplitFunction(poor, u"REV(%1)"), u"2"),
              DataSourceExceptionType::UnsupportedOperation);
}

} // namespace
