/*
 * Tests the writer that turns query trees, values and rows into SQL text, mainly through a small
 * dialect made of a function table and one override. Helpers build columns, literals and calls as
 * tree nodes. A call finds its table row by name and argument types, and its written arguments
 * replace %1, %2 and so on in the row's template. The expected texts are compared whole, so
 * spacing and line breaks count. That dialect is a single shared instance, and the tests must not
 * change it.
 */
#include "platform/zyndata/SQLDialect.h"

#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/FuncallQueryExpression.h"
#include "platform/zyndata/IdentifierQueryExpression.h"
#include "platform/zyndata/LiteralQueryExpression.h"
#include "platform/zyndata/SQLJoinRelation.h"
#include "platform/zyndata/SQLPivotRelation.h"
#include "platform/zyndata/SQLStoredProcRelation.h"
#include "platform/zyndata/SQLSubquery.h"
#include "platform/zyndata/SQLSubqueryRelation.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"
#include "platform/zyndata/SQLUnionRelation.h"
#include "platform/zyndata/Singleton.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
using E = Expression;

// A small dialect: its facts are a table of rows; its one different slot is ORDER BY with NULLS.
// clang-format off
constexpr E::Type kRR[] = {E::ET_REAL, E::ET_REAL};
constexpr E::Type kSS[] = {E::ET_STRING, E::ET_STRING};
constexpr E::Type kR[] = {E::ET_REAL};
constexpr E::Type kS[] = {E::ET_STRING};
// Date part rows list the date only. The part itself is an implied first argument, so %1 is the
// part and %2 the date.
constexpr E::Type kDT[] = {E::ET_DATETIME};
constexpr E::Type kBB[] = {E::ET_BOOL, E::ET_BOOL};
// A name can have several rows, told apart by argument types: plus is written `+` for reals and
// `||` for strings. Integers have no rows here and are widened to real, so STR of 3 takes the real
// row and gives `CAST(3 AS TEXT)`.
constexpr FunctionRow kTestRows[] = {
    Fn(E::OPFN_EQUALS, E::FC_OPERATOR, E::ET_BOOL, u"(%1 = %2)", kRR),
    Fn(E::OPFN_EQUALS, E::FC_OPERATOR, E::ET_BOOL, u"(%1 = %2)", kSS),
    Fn(E::OPFN_GREATER, E::FC_OPERATOR, E::ET_BOOL, u"(%1 > %2)", kRR),
    Fn(E::OPFN_LOGICAL_AND, E::FC_OPERATOR, E::ET_BOOL, u"(%1 AND %2)", kBB),
    Fn(E::OPFN_PLUS, E::FC_OPERATOR, E::ET_REAL, u"(%1 + %2)", kRR),
    Fn(E::OPFN_PLUS, E::FC_OPERATOR, E::ET_STRING, u"(%1 || %2)", kSS),
    Fn(u"UPPER", E::FC_STRING, E::ET_STRING, u"UPPER(%1)", kS),
    Fn(u"STR", E::FC_TYPE_CONVERSION, E::ET_STRING, u"CAST(%1 AS TEXT)", kR),
    Agg(u"SUM", E::FC_AGGREGATE, E::ET_REAL, u"SUM(%1)", u"%1", E::ET_REAL),
    Agg(u"COUNTD", E::FC_AGGREGATE, E::ET_INT, u"COUNT(DISTINCT %1)", u"1", E::ET_STRING),
    Datepart(u"DATEPART", E::ET_INT, u"EXTRACT(%1 FROM %2)", kDT),
    Datepart(u"DATETRUNC", E::ET_DATETIME, u"DATE_TRUNC('%1', %2)", kDT),
};
// clang-format on

class TestDialect : public SQLDialect {
public:
    TestDialect() : SQLDialect(u"test", VersionNumber(1, 0, 0), true) {
        // The test for long aliases counts on this limit of 30.
        SetMaxIdentifierLength(30);
        AddFunctionRows(kTestRows);
        // A formula for one part goes before the general row: week becomes `WEEKNO(...)`, while
        // year still uses EXTRACT.
        AddDatepartFormula(E::DF_DATEPART, E::DP_WEEK, u"WEEKNO(%2)");
        // Used when the call names a start of week as its third argument. %3 receives the day as a
        // number, so `monday` is written as 1.
        AddDatepartFormulaForCustomSOW(E::DF_DATEPART, E::DP_WEEK, u"WEEKNO(%2, %3)");
        AddSupportedAgg(8);
    }
    TString FormatOrderBy(const char16_t* orderBy, const char16_t* expression,
                          SortDirection d) const override {
        // Adds to the base text instead of replacing it, so the direction still comes from
        // SQLDialect: `ASC` becomes `ASC NULLS FIRST`.
        return SQLDialect::FormatOrderBy(orderBy, expression, d) +
               (d == SD_DESCENDING ? u" NULLS LAST" : u" NULLS FIRST");
    }
};

const TestDialect& Dialect() {
    return *Singleton<TestDialect>::Instance();
}

// The type must be stated, since it decides which table row a call on this column finds.
QueryExpressionRef Col(const TString& rel, const TString& col, E::Type t) {
    return MakeRefCnt<IdentifierQueryExpression>(QualifiedName(rel, col), t);
}
QueryExpressionRef Str(const TString& s) {
    return MakeRefCnt<LiteralQueryExpression>(DataValue::MakeString(s));
}
QueryExpressionRef Real(double d) {
    return MakeRefCnt<LiteralQueryExpression>(DataValue::MakeReal(d));
}
QueryExpressionRef Int(std::int64_t i) {
    return MakeRefCnt<LiteralQueryExpression>(DataValue::MakeInt(i));
}
QueryExpressionRef Call(const TString& name, std::vector<QueryExpressionRef> args) {
    return MakeRefCnt<FuncallQueryExpression>(name, std::move(args));
}
SQLRelationRef Orders() {
    return MakeRefCnt<SQLTableRelation>(u"o", QualifiedName(TString(u"public"), TString(u"orders")));
}

struct Case {
    const char* name;
    // A function, not a finished tree, so that each tree is built inside the loop, where the trace
    // already names the case.
    std::function<RefCntPtr<SQLSubquery>()> build;
    const char16_t* sql;
};

// The name q shows in the text only where the subquery is used as a relation; the outermost query
// is written without its name.
RefCntPtr<SQLSubquery> Select(SQLRelationRef from) {
    return MakeRefCnt<SQLSubquery>(QualifiedName(TString(u"q")), std::move(from));
}

} // namespace

TEST(SQLDialect, WritesQueryTreesAsSQL) {
    // clang-format off
    const Case cases[] = {
        {"whole table", [] { return Select(Orders()); }, u"SELECT *\nFROM \"public\".\"orders\" \"o\""},
        {"columns, filter and limit",
         [] {
             auto q = Select(Orders());
             q->AddSelect(Col(u"o", u"id", E::ET_REAL), u"Id");
             q->AddSelect(Call(u"UPPER", {Col(u"o", u"name", E::ET_STRING)}), u"Name");
             // The round brackets in the expected text come from the operator templates, which
             // keeps nested conditions grouped without any rule for precedence.
             q->SetWhere(Call(TString(E::OPFN_LOGICAL_AND),
                              {Call(TString(E::OPFN_GREATER), {Col(u"o", u"id", E::ET_REAL), Int(10)}),
                               Call(TString(E::OPFN_EQUALS), {Col(u"o", u"name", E::ET_STRING), Str(u"O'Neil")})}));
             // A fractional limit is cut, not rounded: 10.7 gives `LIMIT 10`.
             q->SetLimit(10.7);
             return q;
         },
         u"SELECT \"o\".\"id\" AS \"Id\",\n  UPPER(\"o\".\"name\") AS \"Name\"\nFROM \"public\".\"orders\" \"o\"\n"
         u"WHERE ((\"o\".\"id\" > 10) AND (\"o\".\"name\" = 'O''Neil'))\nLIMIT 10"},
        {"group, having and order",
         [] {
             auto q = Select(Orders());
             // Without an alias the column is written with no AS.
             q->AddSelect(Col(u"o", u"region", E::ET_STRING));
             q->AddSelect(Call(u"SUM", {Col(u"o", u"amount", E::ET_REAL)}), u"Total");
             q->AddGroupBy(Col(u"o", u"region", E::ET_STRING));
             // The aggregate is written out again here and in ORDER BY; the alias Total is not
             // used for it.
             q->SetHaving(Call(TString(E::OPFN_GREATER), {Call(u"SUM", {Col(u"o", u"amount", E::ET_REAL)}), Real(1.5)}));
             // With no direction given, the order is ascending.
             q->AddOrderBy(Col(u"o", u"region", E::ET_STRING));
             q->AddOrderBy(Call(u"SUM", {Col(u"o", u"amount", E::ET_REAL)}), SD_DESCENDING);
             return q;
         },
         u"SELECT \"o\".\"region\",\n  SUM(\"o\".\"amount\") AS \"Total\"\nFROM \"public\".\"orders\" \"o\"\n"
         u"GROUP BY \"o\".\"region\"\nHAVING (SUM(\"o\".\"amount\") > 1.5)\n"
         u"ORDER BY \"o\".\"region\" ASC NULLS FIRST, SUM(\"o\".\"amount\") DESC NULLS LAST"},
        {"joins with custom SQL",
         [] {
             // Custom SQL is taken over word for word, in brackets and followed by its alias.
             auto custom = MakeRefCnt<SQLTextRelation>(u"c", u"SELECT id, name FROM customers");
             auto join = MakeRefCnt<SQLJoinRelation>(
                 SQL_JOIN_LEFT, Orders(), SQLRelationRef(custom),
                 Call(TString(E::OPFN_EQUALS), {Col(u"o", u"cust", E::ET_REAL), Col(u"c", u"id", E::ET_REAL)}));
             // An inner join without a condition becomes CROSS JOIN, because INNER JOIN would need
             // an ON.
             auto cross = MakeRefCnt<SQLJoinRelation>(
                 SQL_JOIN_INNER, SQLRelationRef(join),
                 MakeRefCnt<SQLTableRelation>(u"d", QualifiedName(TString(u"dates"))), QueryExpressionRef());
             return Select(SQLRelationRef(cross));
         },
         u"SELECT *\nFROM \"public\".\"orders\" \"o\"\n  LEFT JOIN (SELECT id, name FROM customers) \"c\" ON "
         u"(\"o\".\"cust\" = \"c\".\"id\")\n  CROSS JOIN \"dates\" \"d\""},
        {"subquery relation",
         [] {
             auto inner = Select(Orders());
             inner->AddSelect(Col(u"o", u"id", E::ET_REAL));
             // The relation takes its alias from the inner query's name, q. The name "outer"
             // belongs to the outermost query and does not appear.
             auto q = MakeRefCnt<SQLSubquery>(QualifiedName(TString(u"outer")),
                                              MakeRefCnt<SQLSubqueryRelation>(RefCntPtr<const SQLSubquery>(inner)));
             return q;
         },
         u"SELECT *\nFROM (SELECT \"o\".\"id\"\nFROM \"public\".\"orders\" \"o\") \"q\""},
        {"random sample of rows",
         [] {
             auto q = Select(Orders());
             q->SetLimit(5);
             // The query is nested first, so the random order and the limit apply to its finished
             // result and not to a part of it.
             q->SetLimitUnits(SU_RANDOM_ROWS);
             return q;
         },
         u"SELECT *\nFROM (SELECT *\nFROM \"public\".\"orders\" \"o\") \"VeltaraSampleRecords\"\nORDER BY RANDOM()\n"
         u"LIMIT 5"},
        {"percentage sample",
         [] {
             auto q = Select(Orders());
             q->SetLimit(5);
             // Each row is kept with a chance of 5 in 100, so the number of rows is about right,
             // not exact. The decimal 100.0 matters: as integers, 5 / 100 would be 0 on many
             // servers and no row would pass.
             q->SetLimitUnits(SU_RANDOM_PERCENT);
             return q;
         },
         u"SELECT *\nFROM (SELECT *\nFROM \"public\".\"orders\" \"o\") \"VeltaraSamplePercent\"\n"
         u"WHERE RANDOM() < (5 / 100.0)"},
        {"date parts: own formula, override and custom week",
         [] {
             auto q = Select(Orders());
             q->AddSelect(Call(u"DATEPART", {Str(u"year"), Col(u"o", u"at", E::ET_DATETIME)}));
             q->AddSelect(Call(u"DATEPART", {Str(u"week"), Col(u"o", u"at", E::ET_DATETIME)}));
             q->AddSelect(Call(u"DATEPART", {Str(u"week"), Col(u"o", u"at", E::ET_DATETIME), Str(u"monday")}));
             // The part is in quotes only because this row's template has them around %1; EXTRACT
             // above gets it bare.
             q->AddSelect(Call(u"DATETRUNC", {Str(u"month"), Col(u"o", u"at", E::ET_DATETIME)}));
             return q;
         },
         u"SELECT EXTRACT(YEAR FROM \"o\".\"at\"),\n  WEEKNO(\"o\".\"at\"),\n  WEEKNO(\"o\".\"at\", 1),\n"
         u"  DATE_TRUNC('MONTH', \"o\".\"at\")\nFROM \"public\".\"orders\" \"o\""},
        {"pass-through SQL and widening to real",
         [] {
             auto tmpl = MakeRefCnt<LiteralQueryExpression>(DataValue::MakeString(u"TO_NCHAR(%1)"));
             // The type marks the literal as a template to be filled in. An ordinary string would
             // be written in quotes.
             tmpl->SetExprType(E::ET_RAWSQL);
             auto q = Select(Orders());
             q->AddSelect(Call(TString(E::RAWSQL_STR), {QueryExpressionRef(tmpl), Col(u"o", u"name", E::ET_STRING)}));
             q->AddSelect(Call(u"STR", {Int(3)}));
             // Placeholders are replaced in the template, not in the text put into it, so an
             // argument that itself holds `%1` comes out untouched.
             q->AddSelect(Call(TString(E::OPFN_PLUS), {Str(u"a"), Str(u"%1")}));
             return q;
         },
         u"SELECT TO_NCHAR(\"o\".\"name\"),\n  CAST(3 AS TEXT),\n  ('a' || '%1')\nFROM \"public\".\"orders\" \"o\""},
        {"union and pivot",
         [] {
             auto both = MakeRefCnt<SQLUnionRelation>(u"u", Orders(),
                                                      MakeRefCnt<SQLTableRelation>(u"a", QualifiedName(TString(u"archive"))));
             // A pivot is written as one SELECT for each pivoted column, joined by UNION ALL. Each
             // of them repeats the whole source, so with q1 and q2 the union `u` appears twice.
             // The column's name becomes the text under Quarter and its value goes under Amount.
             auto pivot = MakeRefCnt<SQLPivotRelation>(u"p", SQLRelationRef(both), std::vector<TString>{u"q1", u"q2"},
                                                       u"Quarter", u"Amount");
             return Select(SQLRelationRef(pivot));
         },
         u"SELECT *\nFROM (SELECT *, 'q1' AS \"Quarter\", \"q1\" AS \"Amount\"\nFROM (SELECT *\nFROM \"public\".\"orders\" \"o\""
         u"\nUNION ALL\nSELECT *\nFROM \"archive\" \"a\") \"u\"\nUNION ALL\nSELECT *, 'q2' AS \"Quarter\", \"q2\" AS \"Amount\"\n"
         u"FROM (SELECT *\nFROM \"public\".\"orders\" \"o\"\nUNION ALL\nSELECT *\nFROM \"archive\" \"a\") \"u\") \"p\""},
        {"stored procedure run into a temporary table",
         [] {
             auto proc = MakeRefCnt<SQLStoredProcRelation>(u"sp", QualifiedName(TString(u"dbo"), TString(u"GetOrders")),
                                                           RelationAttributes{}, RelationColumns{}, MetadataRecordList{},
                                                           SQLStoredProcRelation::ParameterMap{}, SQLRelationRef(),
                                                           SQLStoredProcRelation::ParameterMap{}, u"#proxy");
             // With a temporary table named, the SELECT reads that table under the procedure's
             // alias, and the name of the procedure is not in the text at all.
             return Select(SQLRelationRef(proc));
         },
         u"SELECT *\nFROM \"#proxy\" \"sp\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Dialect().FormatSubquery(*c.build()).toStdString(), TString(c.sql).toStdString());
    }
}

TEST(SQLDialect, QuotingDoublesTheQuoteCharacter) {
    // An undoubled quote would end the identifier in the middle of the name.
    EXPECT_EQ(Dialect().QuoteIdentifier(TString(u"a\"b")), TString(u"\"a\"\"b\""));
    // Each part is quoted by itself with the dot between them; quotes around the whole would make
    // it one name with a dot in it.
    EXPECT_EQ(Dialect().QuoteIdentifier(QualifiedName(TString(u"s"), TString(u"t x"))),
              TString(u"\"s\".\"t x\""));
    EXPECT_EQ(Dialect().QuoteStringLiteral(u"it's"), TString(u"'it''s'"));
    // An empty text is still a string literal, not NULL.
    EXPECT_EQ(Dialect().QuoteStringLiteral(u""), TString(u"''"));
    EXPECT_EQ(Dialect().FormatDataValue(DataValue::MakeSpecial(DataValue::SV_NULL, DT_STRING)),
              TString(u"NULL"));
}

// NULL, booleans and string literals come from the dialect; every other form is the standard one,
// except that a known scale always gives fixed decimals.
class MarkedLiteralDialect : public SQLDialect {
public:
    MarkedLiteralDialect() : SQLDialect(u"marked", VersionNumber(1, 0, 0), true) {}
    TString QuoteStringLiteral(const TString& text) const override {
        // The base does the doubling and the mark goes in front of the finished literal, which
        // gives `N'it''s'`.
        return u"N" + SQLDialect::QuoteStringLiteral(text);
    }
    TString FormatTrueFalse(bool value) const override { return value ? u"TRUE" : u"FALSE"; }
    TString FormatNULL() const override { return u"null"; }
};

TEST(SQLDialect, LiteralsTakeTheDialectsNullBooleansAndStrings) {
    const MarkedLiteralDialect d;
    // The marks prove that FormatDataValue goes through the overridden methods. Not-a-number has
    // no literal and becomes null. A scale of 3 pads 2.5 to `2.500`, and a large real is written
    // with 17 significant digits, enough to read the same double back.
    struct Case {
        DataValue value;
        const char* literal;
    };
    // clang-format off
    const Case cases[] = {
        {DataValue::MakeSpecial(DataValue::SV_NULL, DT_INTEGER), "null"},
        {DataValue::MakeBool(false), "FALSE"},
        {DataValue::MakeString(u"it's"), "N'it''s'"},
        {DataValue::MakeReal(std::nan("")), "null"},
        {DataValue::MakeDecimal(2.5, -1, 3), "2.500"},
        {DataValue::MakeReal(1e300), "1.0000000000000001e+300"},
        {DataValue::MakeInt(-42), "-42"},
        {DataValue::MakeDate(DateTime(2024, 2, 9)), "DATE '2024-02-09'"},
        {DataValue::MakeDatetime(DateTime(2024, 2, 9, 7, 5, 3)), "TIMESTAMP '2024-02-09 07:05:03'"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(d.FormatDataValue(c.value).toStdString(), c.literal);
    // The base form of a boolean is a comparison, which also works where a server has no boolean
    // literal.
    EXPECT_EQ(Dialect().FormatDataValue(DataValue::MakeBool(true)), TString(u"(1=1)"));
}

TEST(SQLDialect, UnknownFunctionOrJoinIsAClearFailure) {
    auto q = Select(Orders());
    q->AddSelect(Call(u"NOSUCH", {Col(u"o", u"id", E::ET_REAL)}));
    try {
        // Building a call accepts any name; the failure comes only when a dialect has to write it.
        Dialect().FormatSubquery(*q);
        FAIL() << "no exception";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::InvalidQuery);
        EXPECT_TRUE(e.GetMessages().front().contains(u"NOSUCH"));
    }
    auto raw = Select(Orders());
    // The first argument of a raw SQL call must be the template, so a column in its place is
    // refused.
    raw->AddSelect(Call(TString(E::RAWSQL_STR), {Col(u"o", u"id", E::ET_REAL)}));
    EXPECT_THROW(Dialect().FormatSubquery(*raw), DataSourceException);
}

TEST(SQLDialect, BulkInsertSplitsAtTheMaximumWithoutLosingRows) {
    const MetadataRecordList cols{MetadataRecord(MetadataRecord::MC_COLUMN, u"a", 3, DT_INTEGER)};
    const SQLDialect::Rows rows{{DataValue::MakeInt(1)}, {DataValue::MakeInt(2)}, {DataValue::MakeInt(3)}};
    // A maximum of 0 means no limit, so all rows go into one statement.
    const auto one = Dialect().FormatBulkInsert(u"t", cols, rows, 0);
    ASSERT_EQ(one.size(), 1u);
    // The table name goes in as given, while column names are quoted by the dialect.
    EXPECT_EQ(one[0], TString(u"INSERT INTO t (\"a\")\nVALUES (1),\n       (2),\n       (3)"));
    // Room for the header and two rows: the third starts a second statement.
    const auto two = Dialect().FormatBulkInsert(u"t", cols, rows, one[0].size() - 5);
    // The maximum is 5 below the length of the whole text. The third row needs 12 characters,
    // namely a comma, a line break, seven spaces and `(3)`, so two rows fit and three do not.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], TString(u"INSERT INTO t (\"a\")\nVALUES (1),\n       (2)"));
    // The header is repeated, so each statement can be run by itself.
    EXPECT_EQ(two[1], TString(u"INSERT INTO t (\"a\")\nVALUES (3)"));
    EXPECT_THROW(Dialect().FormatBulkInsert(u"t", cols, {}, 0), VeltaraException);
    // One row without values does not match the one column.
    EXPECT_THROW(Dialect().FormatBulkInsert(u"t", cols, {{}}, 0), VeltaraException);
}

TEST(SQLDialect, LongAliasesAreCutButStayDistinct) {
    // Both aliases have 39 characters and differ only in the last, so a plain cut at 30 would make
    // them equal. The shortened form must also depend on what was cut off.
    const TString a(u"a_very_long_column_alias_that_goes_on_1");
    const TString b(u"a_very_long_column_alias_that_goes_on_2");
    EXPECT_EQ(Dialect().MangleIdentifier(a).GetLength(), 30);
    EXPECT_NE(Dialect().MangleIdentifier(a), Dialect().MangleIdentifier(b));
    EXPECT_EQ(Dialect().MangleIdentifier(u"short"), TString(u"short"));
}

TEST(SQLDialect, FunctionTableInvariants) {
    const auto& table = Dialect().GetFunctionTable();
    // Two rows with equal name and argument types would leave open which template a call gets.
    EXPECT_TRUE(table.GetDuplicates().empty());
    for (const DialectFunction* f : table.GetFunctions()) {
        SCOPED_TRACE(f->GetName().toStdString());
        // The implied part argument of date part rows is not in the type list, so it is added
        // here: EXTRACT lists one type and uses %2.
        const int arity = static_cast<int>(f->GetArgTypes().size()) + (f->IsDatepart() ? 1 : 0);
        // A placeholder above the number of arguments would have nothing to replace it and would
        // stay in the SQL.
        EXPECT_LE(DialectFunction::HighestPlaceholder(f->GetFormula()), arity);
        for (E::Type t : f->GetArgTypes())
            EXPECT_TRUE(E::IsValidType(t));
    }
    // Formulas for single parts have no type list of their own, so they are held to fixed bounds:
    // %3 here, and %4 for those with a custom start of week.
    for (const auto& [key, formula] : table.GetDatepartFormulas())
        EXPECT_LE(DialectFunction::HighestPlaceholder(formula), 3);
    for (const auto& [key, formula] : table.GetCustomSOWFormulas())
        EXPECT_LE(DialectFunction::HighestPlaceholder(formula), 4);
    EXPECT_EQ(Dialect().GetDialectName(), TString(u"test"));
    // Only what the constructor added counts as supported: 8 was added, 10 was not.
    EXPECT_TRUE(Dialect().IsAggSupported(8));
    EXPECT_FALSE(Dialect().IsAggSupported(10));
}

TEST(BaseDialect, TypeConversionUsesTheTableRows) {
    // The conversion uses the STR row, from real to string, and puts the given text into its
    // template unchanged.
    EXPECT_EQ(Dialect().AddVeltaraTypeConversion(u"x", E::ET_REAL, E::ET_STRING),
              TString(u"CAST(x AS TEXT)"));
    // Equal types need no row, and the text comes back as it was.
    EXPECT_EQ(Dialect().AddVeltaraTypeConversion(u"x", E::ET_REAL, E::ET_REAL), TString(u"x"));
    EXPECT_TRUE(Dialect().HasVeltaraTypeConversion(E::ET_REAL, E::ET_STRING));
    // The only conversion row takes a real, so nothing leads from a date to a string.
    EXPECT_FALSE(Dialect().HasVeltaraTypeConversion(E::ET_DATE, E::ET_STRING));
    EXPECT_THROW(Dialect().FormatStartOfWeek(E::DSW_INVALID), VeltaraException);
}
