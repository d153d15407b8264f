// SPLIT through a database's own split function: which formula a token number picks, how the number
// is written, and the token numbers that cannot be written.
#include "platform/zyndata/NativeSplitFunction.h"

#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/FuncallQueryExpression.h"
#include "platform/zyndata/IdentifierQueryExpression.h"
#include "platform/zyndata/LiteralQueryExpression.h"
#include "platform/zyndata/SQLDialect.h"
#include "platform/zyndata/testing/ThrownDataSourceException.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using E = Expression;

class SplittingDialect : public SQLDialect {
public:
    SplittingDialect(const TString& right) : SQLDialect(u"splitting", VersionNumber(1, 0, 0), true) {
        AddFunction(MakeRefCnt<NativeSplitFunction>(*this, u"PART(%1, %2, %3)", right), false);
    }
};

QueryExpressionRef Split(QueryExpressionRef token) {
    return MakeRefCnt<FuncallQueryExpression>(
        u"SPLIT",
        std::vector<QueryExpressionRef>{
            MakeRefCnt<LiteralQueryExpression>(DataValue::MakeString(u"a-b")),
            MakeRefCnt<IdentifierQueryExpression>(QualifiedName(u"d"), E::ET_STRING), std::move(token)});
}
QueryExpressionRef Int(std::int64_t value) {
    return MakeRefCnt<LiteralQueryExpression>(DataValue::MakeInt(value));
}

std::optional<DataSourceExceptionType> FailureType(const SQLDialect& dialect,
                                                   const QueryExpressionRef& call) {
    return ThrownDataSourceException([&] { dialect.FormatExpression(*call); });
}

TEST(SplitFunction, ReadsTheTokenNumberFromAnIntegerLiteral) {
    struct Case {
        const char16_t* text;
        std::optional<long long> token;
    };
    const Case cases[] = {
        {u"2",              2 },
        {u"-3",             -3},
        {u"+4",             4 },
        {u"(5)",            5 },
        {u" ( (-6) ) ",     -6},
        {u"0",              0 },
        {u"x",              {}},
        {u"2.5",            {}},
        {u"1 + 2",          {}},
        {u"(1) + (2)",      {}},
        {u"",               {}},
        {u"-",              {}},
        {u"()",             {}},
        {u"CAST(2 AS INT)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TString(c.text).toStdString());
        EXPECT_EQ(SplitFunction::ParseTokenNumber(c.text), c.token);
    }
    // Far too large, read without overflowing.
    const std::optional<long long> huge = SplitFunction::ParseTokenNumber(u"-99999999999999999999999");
    ASSERT_TRUE(huge.has_value());
    EXPECT_LT(*huge, -2147483647LL);
}

TEST(NativeSplitFunction, PicksTheFormulaByTheSignOfTheTokenNumber) {
    const SplittingDialect dialect(u"RPART(%1, %2, %3)");
    const DialectFunction* split = dialect.FindFunction(u"SPLIT", {E::ET_STRING, E::ET_STRING, E::ET_INT});
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetResultType(), E::ET_STRING);
    EXPECT_EQ(dialect.ResolveType(*Split(Int(1))), E::ET_STRING);

    EXPECT_EQ(dialect.FormatExpression(*Split(Int(2))), TString(u"PART('a-b', \"d\", 2)"));
    // The right formula gets the number as given, negative.
    EXPECT_EQ(dialect.FormatExpression(*Split(Int(-1))), TString(u"RPART('a-b', \"d\", -1)"));
    // There is no token 0.
    EXPECT_EQ(dialect.FormatExpression(*Split(Int(0))), TString(u"NULL"));
    // A number in parentheses is written plain, so it reaches the database as an integer.
    EXPECT_EQ(split->Format({u"s", u"d", u"(3)"}), TString(u"PART(s, d, 3)"));
}

TEST(NativeSplitFunction, RefusesTokenNumbersItCannotWrite) {
    const SplittingDialect dialect(u"");
    // No formula from the right.
    EXPECT_EQ(FailureType(dialect, Split(Int(-1))), DataSourceExceptionType::UnsupportedOperation);
    // Not a constant: neither formula can be chosen.
    EXPECT_EQ(
        FailureType(dialect, Split(MakeRefCnt<IdentifierQueryExpression>(QualifiedName(u"n"), E::ET_INT))),
        DataSourceExceptionType::InvalidQuery);
    // Beyond a 32-bit integer.
    EXPECT_EQ(FailureType(dialect, Split(Int(3000000000LL))), DataSourceExceptionType::InvalidQuery);
    EXPECT_EQ(dialect.FormatExpression(*Split(Int(2147483647LL))),
              TString(u"PART('a-b', \"d\", 2147483647)"));
}

} // namespace
