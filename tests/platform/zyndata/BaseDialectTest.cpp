// Date formats of a dialect: FormatICUDateFormat through the dialect's converter, and DATEPARSE, whose
// first argument is an ICU pattern written in the dialect's own date format.
#include "platform/zyndata/BaseDialect.h"

#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/FuncallQueryExpression.h"
#include "platform/zyndata/IdentifierQueryExpression.h"
#include "platform/zyndata/LiteralQueryExpression.h"
#include "platform/zyndata/SQLDialect.h"
#include "platform/zyndata/testing/ThrownDataSourceException.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using E = Expression;

// Fields as strftime-like specifiers; literal text with every % doubled.
class PercentConverter : public ICUDateFormatConverter {
public:
    // Returning true reports a field without counterpart, which FormatICUDateFormat turns into an
    // UnsupportedOperation error; false means that the field has been written to m_output.
    bool InspectField(const TString& field) override {
        static const std::map<TString, TString> specifiers = {
            {u"yyyy", u"%Y"},
            {u"MM",   u"%m"},
            {u"dd",   u"%d"},
            {u"HH",   u"%H"}
        };
        const auto it = specifiers.find(field);
        if (it == specifiers.end())
            return true;
        m_output += it->second;
        return false;
    }
    bool InspectLiteral(const TString& text) override {
        // A lone percent sign would start a specifier in the target format, so the literal " 100%"
        // has to come out as " 100%%".
        m_output += text.replaced(u"%", u"%%");
        return false;
    }
};

constexpr E::Type kS[] = {E::ET_STRING};
// The call has the pattern first and the value second, while the template swaps them: %2 is the
// value and %1 the converted pattern.
constexpr FunctionRow kRows[] = {
    Datepart(u"DATEPARSE", E::ET_DATETIME, u"PARSE(%2, %1)", kS),
};

class DatedDialect : public SQLDialect {
public:
    DatedDialect() : SQLDialect(u"dated", VersionNumber(1, 0, 0), true) { AddFunctionRows(kRows); }
    std::unique_ptr<ICUDateFormatConverter> MakeDateFormatConverter() const override {
        return std::make_unique<PercentConverter>();
    }
};

// Has the same function row but does not override MakeDateFormatConverter. It therefore knows
// DATEPARSE yet cannot write any date format.
class UndatedDialect : public SQLDialect {
public:
    UndatedDialect() : SQLDialect(u"undated", VersionNumber(1, 0, 0), true) { AddFunctionRows(kRows); }
};

// Makes a string constant, the form in which DATEPARSE accepts its pattern.
QueryExpressionRef Text(const TString& text) {
    return MakeRefCnt<LiteralQueryExpression>(DataValue::MakeString(text));
}

QueryExpressionRef DateParse(std::vector<QueryExpressionRef> args) {
    return MakeRefCnt<FuncallQueryExpression>(u"DATEPARSE", std::move(args));
}

TEST(BaseDialect, FormatsICUDateFormatsThroughItsConverter) {
    const DatedDialect dialect;
    // Outside quotes letters are fields and the dashes are copied. The quoted T and " 100%" are
    // literal text, so their quotes vanish and only the percent sign changes.
    EXPECT_EQ(dialect.FormatICUDateFormat(u"yyyy-MM-dd'T'HH' 100%'"), TString(u"%Y-%m-%dT%H 100%%"));
    EXPECT_EQ(dialect.FormatICUDateFormat(u""), TString());

    TString message;
    // Positions in messages count from 1: yyyy takes 1 to 4, the space is 5 and QQ starts at 6.
    EXPECT_EQ(ThrownDataSourceException([&] { dialect.FormatICUDateFormat(u"yyyy QQ"); }, &message),
              DataSourceExceptionType::UnsupportedOperation);
    EXPECT_EQ(message,
              TString(u"The dated dialect cannot write the date format \"yyyy QQ\": the field \"QQ\" "
                      u"at position 6 has no counterpart"));
    // A pattern that is itself malformed is an InvalidQuery, unlike a well-formed one that this
    // dialect cannot express.
    EXPECT_EQ(ThrownDataSourceException([&] { dialect.FormatICUDateFormat(u"yyyy'"); }, &message),
              DataSourceExceptionType::InvalidQuery);
    EXPECT_EQ(message, TString(u"The dated dialect cannot write the date format \"yyyy'\": the quote at "
                               u"position 5 is not closed"));
}

TEST(BaseDialect, ADialectWithoutAConverterHasNoDateFormats) {
    const UndatedDialect dialect;
    EXPECT_EQ(dialect.MakeDateFormatConverter(), nullptr);
    TString message;
    EXPECT_EQ(ThrownDataSourceException([&] { dialect.FormatICUDateFormat(u"yyyy"); }, &message),
              DataSourceExceptionType::UnsupportedOperation);
    EXPECT_EQ(message, TString(u"The undated dialect cannot write the date format \"yyyy\": it has no date "
                               u"formats"));
    // Building the call succeeds even though the dialect has no formats; the error comes when the
    // expression is written.
    const auto call =
        DateParse({Text(u"yyyy"), MakeRefCnt<IdentifierQueryExpression>(QualifiedName(u"c"), E::ET_STRING)});
    EXPECT_EQ(ThrownDataSourceException([&] { dialect.FormatExpression(*call); }),
              DataSourceExceptionType::UnsupportedOperation);
}

// The second pattern, yyyy'''); --', is unquoted twice. After yyyy a quote opens literal text, the
// doubled quote inside stands for one quote, and the last quote closes it, which leaves the text
// '); -- behind the year. Writing this as an SQL literal doubles the quote again, so the result is
// '%Y''); --' and the text stays within the literal.
TEST(BaseDialect, DateParseWritesTheConvertedFormatAsALiteral) {
    const DatedDialect dialect;
    const auto column = MakeRefCnt<IdentifierQueryExpression>(QualifiedName(u"when"), E::ET_STRING);
    EXPECT_EQ(dialect.FormatExpression(*DateParse({Text(u"yyyy-MM-dd"), column})),
              TString(u"PARSE(\"when\", '%Y-%m-%d')"));
    // Literal text of the pattern cannot leave the format's literal.
    EXPECT_EQ(dialect.FormatExpression(*DateParse({Text(u"yyyy'''); --'"), Text(u"2021")})),
              TString(u"PARSE('2021', '%Y''); --')"));
    // The result type comes from the function row, not from the string arguments.
    EXPECT_EQ(dialect.ResolveType(*DateParse({Text(u"yyyy"), column})), E::ET_DATETIME);

    // The format must be a text constant, and the arguments must fit the row.
    EXPECT_EQ(ThrownDataSourceException([&] {
                  // A column's value is not known when the SQL is written, so there is no pattern
                  // to convert.
                  dialect.FormatExpression(*DateParse({column, column}));
              }),
              DataSourceExceptionType::InvalidQuery);
    // The value to parse is missing, so the call does not match the row.
    EXPECT_EQ(ThrownDataSourceException([&] { dialect.FormatExpression(*DateParse({Text(u"yyyy")})); }),
              DataSourceExceptionType::InvalidQuery);
    // The row takes a string as the value, so an integer constant is refused although the pattern
    // is fine.
    const auto number = MakeRefCnt<LiteralQueryExpression>(DataValue::MakeInt(3));
    EXPECT_EQ(ThrownDataSourceException([&] {
                  dialect.FormatExpression(*DateParse({Text(u"yyyy"), number}));
              }),
              DataSourceExceptionType::InvalidQuery);
    EXPECT_EQ(ThrownDataSourceException([&] {
                  // Here the arguments fit and the pattern is well formed; only the field Q is
                  // unknown to the converter, hence the other error type.
                  dialect.FormatExpression(*DateParse({Text(u"Q yyyy"), column}));
              }),
              DataSourceExceptionType::UnsupportedOperation);
}

} // namespace
