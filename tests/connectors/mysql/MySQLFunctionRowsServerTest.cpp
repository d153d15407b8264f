// The MySQL dialects' SQL run on the real server: every function row (with every date part and start
// of week), expected values by family of functions, every literal form, the date-format patterns and
// the column definitions of every kind.
#include "connectors/mysql/MySQLLeafDialects.h"
#include "connectors/mysql/MySQLServerFixture.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyndata/DialectFunction.h"

#include <cmath>
#include <optional>

namespace {

using E = Expression;

// Short names for the argument types, so that each row of the value tables below fits on one line.
// DT and D are kept apart because a table can hold separate rows for them: the INT cases look up a
// row for {DT}, and IFNULL is tried with {D, D}.
constexpr E::Type B = E::ET_BOOL, R = E::ET_REAL, I = E::ET_INT, S = E::ET_STRING, DT = E::ET_DATETIME,
                  D = E::ET_DATE;

// The same moment as the string in Sample. It lies before noon on purpose of the day-number cases:
// INT of it is expected as 42231, the days from 1900-01-01 to 2015-08-17, which rounding and
// truncation both give at 10:05.
const char16_t* kTimestamp = u"TIMESTAMP('2015-08-17 10:05:07')";

// A sample argument of each type; the string is also a date, for the conversions that read one.
TString Sample(E::Type type) {
    // Every result is SQL text to be pasted into a formula, not a value, so the string sample
    // carries its own quotes and the boolean is a parenthesised comparison.
    switch (type) {
    case E::ET_BOOL:
        return u"(1 = 1)";
    case E::ET_REAL:
        return u"2.5";
    case E::ET_INT:
        return u"3";
    case E::ET_STRING:
        return u"'2015-08-17 10:05:07'";
    case E::ET_DATETIME:
        return kTimestamp;
    case E::ET_DATE:
        return u"DATE('2015-08-17')";
    // A type with no sample of its own still yields a valid SQL argument, so a row that takes one
    // can be run.
    default:
        return u"NULL";
    }
}

// Maps a row's name to its date function. An empty result has a meaning for RunEveryRow: a
// date-part row that is not one of these five is handled as DATEPARSE. The DateFunctions test
// dereferences the result directly, so its cases may use only these five names.
std::optional<E::DateFunction> DateFunctionOf(const TString& name) {
    const std::pair<const char16_t*, E::DateFunction> names[] = {
        {u"DATENAME",  E::DF_DATENAME },
        {u"DATEPART",  E::DF_DATEPART },
        {u"DATEADD",   E::DF_DATEADD  },
        {u"DATEDIFF",  E::DF_DATEDIFF },
        {u"DATETRUNC", E::DF_DATETRUNC}
    };
    // The entry is a plain character pointer; the comparison works on the text because the left
    // side is a TString.
    for (const auto& [text, fn] : names)
        if (name == text)
            return fn;
    return std::nullopt;
}

// Holds one open connection per test and the two ways to run an expression on it: Eval hands back
// the value and lets exceptions through, Runs turns a server error into a test failure and drops
// the value.
class MySQLFunctionRowsTest : public MySQLServerFixture {
protected:
    void SetUp() override {
        MySQLServerFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here; otherwise the connection would be attempted without a usable
        // server.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_connection = Connect(u"mysql");
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // dereference m_connection without checking it.
        ASSERT_TRUE(m_connection);
    }

    // The value of one expression, as the server writes it as text; nothing for NULL.
    std::optional<TString> Eval(const TString& expression, const TString& from = {}) {
        // The cast makes the server write every type as text, so numbers, dates and strings are
        // all compared in one form. The inner parentheses keep an operator expression whole: 6 * 7
        // is sent as SELECT CAST((6 * 7) AS CHAR). The FROM part is added only when a source is
        // given, as the aggregates need.
        const TString sql =
            u"SELECT CAST((" + expression + u") AS CHAR)" + (from.empty() ? TString() : u" FROM " + from);
        const DataValue v = Value(*m_connection, sql);
        // NULL is reported apart from the empty string, because several cases expect exactly NULL.
        if (v.IsSpecial())
            return std::nullopt;
        return v.GetString();
    }

    // Runs the SQL; a failure is reported with it.
    void Runs(const TString& expression, const TString& from = {}) {
        // The failure added in the handler is not fatal, so RunEveryRow goes on to the next row
        // and one run lists every formula the server refuses. Only VeltaraException is caught
        // here; anything else leaves the test.
        try {
            Eval(expression, from);
        } catch (const VeltaraException& e) {
            ADD_FAILURE() << expression.toStdString() << "\n" << e.GetConcatenatedMessages().toStdString();
        }
    }

    // Set in SetUp and used by Eval for each query, so all expressions of one test run on the same
    // connection.
    RefCntPtr<MySQLBaseConnection> m_connection;
};

// Every row of a dialect's table formatted with sample arguments and run; date-part functions with each
// part and each start of week that has its own formula.
void RunEveryRow(MySQLFunctionRowsTest& test, const SQLDialect& dialect, int& runs,
                 const std::function<void(const TString&, const TString&)>& run) {
    // The pattern describes the layout of the string sample, '2015-08-17 10:05:07', so that
    // DATEPARSE can read that text. It is quoted here because it is substituted as an SQL literal.
    // Version 4.1.0 itself already takes the converted ICU pattern.
    const TString parseFormat = dialect.QuoteStringLiteral(
        dialect.GetVersion() >= VersionNumber(4, 1, 0) ? dialect.FormatICUDateFormat(u"yyyy-MM-dd HH:mm:ss")
                                                       : TString(u"%Y-%m-%d %H:%i:%s"));
    // The loop is driven by the dialect's own table, so a row added there is run without a change
    // here. The kinds are told apart in a fixed order: aggregates first, then plain rows, then
    // DATEPARSE, and last the functions that vary by date part.
    for (const DialectFunction* row : dialect.GetFunctionTable().GetFunctions()) {
        std::vector<TString> args;
        for (E::Type type : row->GetArgTypes())
            args.push_back(Sample(type));
        // An aggregate runs twice. First it is applied to column v of a derived table with two
        // equal rows; UNION ALL keeps both, where UNION would fold them into one. Then its
        // single-row formula runs on the sample itself, with no table. Both forms read args[0], so
        // an aggregate needs at least one argument.
        if (row->IsAggregate()) {
            run(row->Format({u"v"}), u"(SELECT " + args[0] + u" AS v UNION ALL SELECT " + args[0] + u") t");
            run(DialectFunction::Substitute(row->GetSingleRowFormula(), args), {});
            runs += 2;
            continue;
        }
        // A row without a date part has one formula and needs one run.
        if (!row->IsDatepart()) {
            run(row->Format(args), {});
            ++runs;
            continue;
        }
        // Only the name tells the date-part functions apart here; the formulas are then looked up
        // by function and part instead of by row.
        const std::optional<E::DateFunction> fn = DateFunctionOf(row->GetName());
        if (!fn) {
            // DATEPARSE: %1 the MySQL format, %2 the text.
            run(DialectFunction::Substitute(row->GetFormula(), {parseFormat, args[0]}), {});
            ++runs;
            continue;
        }
        // The counter is cast straight to the enum, which relies on the date parts being numbered
        // from 0 without gaps up to kDatePartCount.
        for (int p = 0; p < E::kDatePartCount; ++p) {
            const auto part = static_cast<E::DatePart>(p);
            // The order of the texts decides the placeholder each one fills: the part is %1 and
            // the arguments follow. For DATEADD with an integer and a datetime that gives %1 the
            // part, %2 the sample 3 and %3 the timestamp.
            std::vector<TString> texts{dialect.FormatDatepart(*fn, part)};
            texts.insert(texts.end(), args.begin(), args.end());
            // A formula made for this part takes precedence; a part without one falls back to the
            // row's general formula.
            const TString* formula = dialect.GetFunctionTable().FindDatepartFormula(*fn, part);
            run(DialectFunction::Substitute(formula ? *formula : row->GetFormula(), texts), {});
            ++runs;
            // Only a part with a separate formula for a custom start of week gets this second run.
            // Monday stands for all custom starts.
            if (const TString* custom =
                    dialect.GetFunctionTable().FindDatepartFormulaForCustomSOW(*fn, part)) {
                // The week start goes after the arguments, so it fills the last placeholder. The
                // list is built anew for each part, so the extra text does not reach the next one.
                texts.push_back(dialect.FormatStartOfWeek(E::DSW_MONDAY));
                run(DialectFunction::Substitute(*custom, texts), {});
                ++runs;
            }
        }
    }
    (void)test;
}

TEST_F(MySQLFunctionRowsTest, EveryRowOfBothTablesRunsOnTheServer) {
    // One dialect from each end is taken: the 4.0 table, and the 4.1 table for a Unicode driver,
    // which replaces some of the 4.0 formulas and adds DATEPARSE.
    for (const SQLDialect* dialect : std::vector<const SQLDialect*>{
             MySQL4Dialect::Singleton(), MySQL41UnicodeDriverDialect::Singleton()}) {
        SCOPED_TRACE(dialect->GetVersion().GetAsString().toStdString());
        // Counted afresh for each dialect, so a well-filled table cannot hide an empty one.
        int runs = 0;
        RunEveryRow(*this, *dialect, runs, [this](const TString& e, const TString& from) { Runs(e, from); });
        // 171 rows and 2 aggregate forms each of 25 aggregates, 5 date-part functions over 10 parts
        // with 4 custom weeks; DATEPARSE only from 4.1.
        EXPECT_GT(runs, 200);
    }
}

// One expected result. The types choose the overload and the args are the SQL texts put into its
// formula; the two lists are independent, so the real-number row of ISNULL can be given the text
// NULL.
struct ValueCase {
    const char16_t* name;
    std::vector<E::Type> types;
    std::vector<TString> args;
    // The server's text of the result; nullptr for NULL, "*" for any value that is not NULL.
    const char16_t* expected;
};

// Adds comparison with expected values to the row runner. Check finds a row, formats it and passes
// the SQL to Expect; tests that build their SQL from a date-part, single-row or DATEPARSE formula
// call Expect directly.
class MySQLFunctionValuesTest : public MySQLFunctionRowsTest {
protected:
    void Check(const std::vector<ValueCase>& cases,
               const SQLDialect& dialect = *MySQL41UnicodeDriverDialect::Singleton()) {
        // A row that cannot be found is a fatal failure, but that returns only from Check: the
        // remaining cases of this table are left out while the calling test carries on.
        for (const ValueCase& c : cases) {
            const DialectFunction* row = dialect.FindFunction(c.name, c.types);
            ASSERT_NE(row, nullptr) << TString(c.name).toStdString();
            const TString sql = row->Format(c.args);
            Expect(sql, {}, c.expected);
        }
    }

    // Decides how strictly to compare. A null pointer asks for NULL, "*" for anything but NULL,
    // two numbers are compared with a tolerance, and everything else as text after a fraction of
    // zeros is removed from times.
    void Expect(const TString& sql, const TString& from, const char16_t* expected) {
        SCOPED_TRACE(sql.toStdString());
        std::optional<TString> got;
        try {
            got = Eval(sql, from);
        } catch (const VeltaraException& e) {
            // Leaving here matters: got is still empty after an error and would pass as the NULL
            // that some cases expect.
            ADD_FAILURE() << e.GetConcatenatedMessages().toStdString();
            return;
        }
        if (!expected) {
            // Dereferencing got is sound because the message after the macro is evaluated only
            // when the check fails, that is, when there is a value.
            EXPECT_FALSE(got.has_value()) << got->toStdString();
            return;
        }
        ASSERT_TRUE(got.has_value());
        // Used for TODAY and NOW, whose values change with the clock.
        if (TString(expected) == u"*")
            return;
        bool numeric = false;
        // Parsing both sides makes different spellings of a number equal, such as 6 and 6.0. If
        // either side is not a number, the text comparison is used instead.
        const double want = TString(expected).toDouble(&numeric);
        bool isNumber = false;
        const double have = got->toDouble(&isNumber);
        // The tolerance grows with the expected value but never falls below 1e-9: for 42231.75 it
        // is about 0.00004, for 0.866 it is 1e-9. Without that floor an expected 0 would have to
        // match exactly.
        if (numeric && isNumber)
            EXPECT_NEAR(have, want, 1e-9 * std::max(1.0, std::fabs(want))) << got->toStdString();
        else
            EXPECT_EQ(WithoutZeroFraction(*got), WithoutZeroFraction(expected));
    }

    // A time written with a fraction of zeros (intervals of fractional seconds give one) as without.
    static TString WithoutZeroFraction(const TString& text) {
        // Only a dot preceded by two characters and a colon counts as the start of a time's
        // fraction. In 10:05:07.000000 the dot is at 8 and the colon at 5. The date 17.08.2015 has
        // its last dot at 5 and another dot at 2, so it stays as it is. The test for dot < 3 also
        // covers text without a dot and keeps the index from going negative.
        const int dot = text.ReverseFind(u'.');
        if (dot < 3 || dot + 1 >= text.GetLength() || text[dot - 3] != u':')
            return text;
        // One digit other than zero keeps the whole fraction: 10:05:07.250000 is returned
        // unchanged, with its trailing zeros, while 10:05:07.000000 becomes 10:05:07.
        for (int i = dot + 1; i < text.GetLength(); ++i)
            if (text[i] != u'0')
                return text;
        return text.left(dot);
    }
};

// A datetime argument as SQL. A text with only a date gives midnight of that day, which many cases
// below rely on. The text is inserted without escaping, so it must not contain a quote.
TString TS(const char16_t* text) {
    return u"TIMESTAMP('" + TString(text) + u"')";
}
// The same for a plain date, used where a case must pick the row for dates or where the result
// must have no time part.
TString DA(const char16_t* text) {
    return u"DATE('" + TString(text) + u"')";
}

TEST_F(MySQLFunctionValuesTest, Operators) {
    // Adding to or subtracting from a date counts in days. 1.5 days after 10:00 on 17 August is 36
    // hours later, 22:00 on the 18th, and subtracting those two moments gives 1.5 back. The
    // remainder keeps the sign of its left side, so -7.5 % 2 is -1.5; a divisor of zero gives
    // NULL, as does comparing with NULL. On strings + concatenates.
    Check({
        {u"||", {B, B},   {u"(1=1)", u"(1=0)"},                                     u"1"                  },
        {u"&&", {B, B},   {u"(1=1)", u"(1=0)"},                                     u"0"                  },
        {u"!",  {B},      {u"(1=0)"},                                               u"1"                  },
        {u"==", {B, B},   {u"(1=0)", u"(1=0)"},                                     u"1"                  },
        {u"!=", {B, B},   {u"(1=1)", u"(1=0)"},                                     u"1"                  },
        {u"==", {R, R},   {u"2.5", u"2.5"},                                         u"1"                  },
        {u">",  {S, S},   {u"'b'", u"'a'"},                                         u"1"                  },
        {u"<=", {DT, DT}, {TS(u"2015-01-01"), TS(u"2014-01-01")},                   u"0"                  },
        {u"!=", {S, S},   {u"'a'", u"NULL"},                                        nullptr               },
        {u"+",  {S, S},   {u"'ab'", u"'cd'"},                                       u"abcd"               },
        {u"+",  {DT, R},  {TS(u"2015-08-17 10:00:00"), u"1.5"},                     u"2015-08-18 22:00:00"},
        {u"+",  {D, I},   {DA(u"2015-08-17"), u"3"},                                u"2015-08-20"         },
        {u"-",  {DT, R},  {TS(u"2015-08-17 10:00:00"), u"0.25"},                    u"2015-08-17 04:00:00"},
        {u"-",  {D, I},   {DA(u"2015-08-17"), u"17"},                               u"2015-07-31"         },
        {u"-",  {DT, DT}, {TS(u"2015-08-18 22:00:00"), TS(u"2015-08-17 10:00:00")}, u"1.5"                },
        {u"*",  {I, I},   {u"6", u"7"},                                             u"42"                 },
        {u"/",  {R, R},   {u"7", u"2"},                                             u"3.5"                },
        {u"%",  {I, I},   {u"7", u"3"},                                             u"1"                  },
        {u"%",  {R, R},   {u"-7.5", u"2"},                                          u"-1.5"               },
        {u"%",  {R, R},   {u"7.5", u"0"},                                           nullptr               },
        {u"^",  {R, R},   {u"2", u"10"},                                            u"1024"               },
        {u"-",  {I},      {u"3"},                                                   u"-3"                 },
    });
}

TEST_F(MySQLFunctionValuesTest, NumberFunctions) {
    // LOG with one argument uses base 10; with two, the base comes second, so 8 and 2 give 3. MAX
    // and MIN with two arguments compare values within a row and give NULL when either is NULL.
    // DIV and the number bin both drop the fraction: 7 / 2 = 3.5 and 7.5 / 2 = 3.75 each give 3.
    Check({
        {u"ABS",                 {R},    {u"-2.5"},        u"2.5"               },
        {u"ABS",                 {I},    {u"-3"},          u"3"                 },
        {u"ACOS",                {R},    {u"1"},           u"0"                 },
        {u"ASIN",                {R},    {u"0"},           u"0"                 },
        {u"ATAN",                {R},    {u"0"},           u"0"                 },
        {u"ATAN2",               {R, R}, {u"1", u"1"},     u"0.7853981633974483"},
        {u"COS",                 {R},    {u"0"},           u"1"                 },
        {u"COT",                 {R},    {u"1"},           u"0.6420926159343306"},
        {u"DEGREES",             {R},    {u"PI()"},        u"180"               },
        {u"EXP",                 {R},    {u"0"},           u"1"                 },
        {u"LN",                  {R},    {u"EXP(2)"},      u"2"                 },
        {u"LOG",                 {R},    {u"100"},         u"2"                 },
        {u"LOG",                 {R, R}, {u"8", u"2"},     u"3"                 },
        {u"MAX",                 {R, R}, {u"3", u"2.5"},   u"3"                 },
        {u"MAX",                 {I, I}, {u"3", u"NULL"},  nullptr              },
        {u"MIN",                 {I, I}, {u"2", u"5"},     u"2"                 },
        {u"PI",                  {},     {},               u"3.141592653589793" },
        {u"POWER",               {R, R}, {u"2", u"3"},     u"8"                 },
        {u"RADIANS",             {R},    {u"180"},         u"3.141592653589793" },
        {u"ROUND",               {R},    {u"2.4"},         u"2"                 },
        {u"ROUND",               {R, R}, {u"2.567", u"2"}, u"2.57"              },
        {u"SIGN",                {R},    {u"-2.5"},        u"-1"                },
        {u"SIN",                 {R},    {u"0"},           u"0"                 },
        {u"SQUARE",              {R},    {u"1.5"},         u"2.25"              },
        {u"SQUARE",              {I},    {u"3"},           u"9"                 },
        {u"SQRT",                {R},    {u"16"},          u"4"                 },
        {u"TAN",                 {R},    {u"0"},           u"0"                 },
        {u"HEXBINX",             {R, R}, {u"1.0", u"1.0"}, u"1.5"               },
        {u"HEXBINY",             {R, R}, {u"1.0", u"1.0"}, u"0.866"             },
        {u"DIV",                 {I, I}, {u"7", u"2"},     u"3"                 },
        {E::SYSFN_NUMBIN.data(), {R, R}, {u"7.5", u"2"},   u"3"                 },
    });
}

TEST_F(MySQLFunctionValuesTest, TypeConversions) {
    // STR cuts a string to 1024 characters: the 2000 sent below must come back as this text. It is
    // a named variable because the case stores only a pointer into it, which has to stay valid
    // until Check returns.
    const TString kept(1024, u'x');
    // Numbers stand for days since 1900-01-01, so 1.5 becomes noon on 2 January 1900, and 18:00 on
    // 2015-08-17 becomes 42231.75. Conversion to INT cuts toward zero: 12.7 gives 12 and -2.7
    // gives -2. MAKEDATETIME takes the day from its first argument and the time from its second,
    // so the 23:59 in the last case must vanish.
    Check({
        {u"STR",          {B},       {u"(1=1)"},                                      u"1"                  },
        {u"STR",          {S},       {u"REPEAT('x', 2000)"},                          kept.c_str()          },
        {u"STR",          {DT},      {kTimestamp},                                    u"Aug 17 2015 10:05AM"},
        {u"STR",          {R},       {u"2.5"},                                        u"2.5"                },
        {u"DATETIME",     {S},       {u"'2015-08-17 10:05:07'"},                      u"2015-08-17 10:05:07"},
        {u"DATETIME",     {S},       {u"'Aug 17 2015 10:05AM'"},                      u"2015-08-17 10:05:00"},
        {u"DATETIME",     {R},       {u"1.5"},                                        u"1900-01-02 12:00:00"},
        {u"DATETIME",     {DT},      {kTimestamp},                                    u"2015-08-17 10:05:07"},
        {u"DATE",         {S},       {u"'2015-08-17'"},                               u"2015-08-17"         },
        {u"DATE",         {S},       {u"'Aug 17 2015'"},                              u"2015-08-17"         },
        {u"DATE",         {R},       {u"42231.75"},                                   u"2015-08-17"         },
        {u"DATE",         {DT},      {kTimestamp},                                    u"2015-08-17"         },
        {u"INT",          {B},       {u"(1=1)"},                                      u"1"                  },
        {u"INT",          {S},       {u"'12.7'"},                                     u"12"                 },
        {u"INT",          {DT},      {kTimestamp},                                    u"42231"              },
        {u"INT",          {R},       {u"-2.7"},                                       u"-2"                 },
        {u"FLOAT",        {B},       {u"(1=0)"},                                      u"0"                  },
        {u"FLOAT",        {S},       {u"'2.5'"},                                      u"2.5"                },
        {u"FLOAT",        {DT},      {TS(u"2015-08-17 18:00:00")},                    u"42231.75"           },
        {u"FLOAT",        {R},       {u"2.5"},                                        u"2.5"                },
        {u"MAKEDATE",     {I, I, I}, {u"2015", u"8", u"17"},                          u"2015-08-17"         },
        {u"MAKETIME",     {I, I, I}, {u"10", u"5", u"7"},                             u"10:05:07"           },
        {u"MAKEDATETIME", {D, DT},   {DA(u"2015-08-17"), TS(u"1900-01-01 10:05:07")}, u"2015-08-17 10:05:07"},
        {u"MAKEDATETIME", {S, DT},   {u"'2015-08-17'", TS(u"1900-01-01 10:05:07")},   u"2015-08-17 10:05:07"},
        {u"MAKEDATETIME",
         {DT, DT},
         {TS(u"2015-08-17 23:59:00"), TS(u"1900-01-01 10:05:07")},
         u"2015-08-17 10:05:07"                                                                             },
    });
    // The 4.0 forms the 4.1 table replaced.
    Check(
        {
            {u"DATE",     {DT}, {kTimestamp},               u"2015-08-17"         },
            {u"DATETIME", {S},  {u"'2015-08-17 10:05:07'"}, u"2015-08-17 10:05:07"},
            {u"DATE",     {S},  {u"'2015-08-17'"},          u"2015-08-17"         },
    },
        *MySQL4Dialect::Singleton());
}

TEST_F(MySQLFunctionValuesTest, LogicalFunctions) {
    // The cases with NULL pin down the differences. A NULL condition makes the three-argument IIF
    // return NULL, neither branch, while the form with four arguments returns the fourth, here 3.
    // IFNULL replaces NULL by its second argument and ZN replaces it by 0.
    Check({
        {u"ISNULL", {R},          {u"NULL"},                              u"1"         },
        {u"ISNULL", {S},          {u"'a'"},                               u"0"         },
        {u"ISDATE", {S},          {u"'2015-08-17'"},                      u"1"         },
        {u"ISDATE", {S},          {u"'nope'"},                            u"0"         },
        {u"IFNULL", {I, I},       {u"NULL", u"4"},                        u"4"         },
        {u"IFNULL", {S, S},       {u"'a'", u"'b'"},                       u"a"         },
        {u"IFNULL", {D, D},       {u"NULL", DA(u"2015-08-17")},           u"2015-08-17"},
        {u"ZN",     {I},          {u"NULL"},                              u"0"         },
        {u"ZN",     {R},          {u"2.5"},                               u"2.5"       },
        {u"IIF",    {B, R, R},    {u"(1=0)", u"1.5", u"2.5"},             u"2.5"       },
        {u"IIF",    {B, S, S},    {u"NULL", u"'a'", u"'b'"},              nullptr      },
        {u"IIF",    {B, B, B},    {u"(1=1)", u"(1=0)", u"(1=1)"},         u"0"         },
        {u"IIF",    {B, I, I, I}, {u"NULL", u"1", u"2", u"3"},            u"3"         },
        {u"IIF",    {B, D, D},    {u"(1=1)", DA(u"2015-08-17"), u"NULL"}, u"2015-08-17"},
    });
}

TEST_F(MySQLFunctionValuesTest, StringFunctions) {
    // Positions count from 1, and FIND with a start still counts from the beginning of the string:
    // searching 'abcabc' for 'c' from 4 gives 6. A negative length gives NULL for LEFT and SPACE,
    // and a start of 0.5 makes MID return the whole string. LEN counts a trailing space, whereas
    // ENDSWITH ignores them, so 'abc  ' ends with 'bc'.
    Check({
        {u"MAX",        {S, S},    {u"'a'", u"'b'"},               u"b"     },
        {u"MIN",        {S, S},    {u"'a'", u"NULL"},              nullptr  },
        {u"ASCII",      {S},       {u"'A'"},                       u"65"    },
        {u"LEFT",       {S, R},    {u"'abcdef'", u"3"},            u"abc"   },
        {u"LEFT",       {S, R},    {u"'abcdef'", u"-1"},           nullptr  },
        {u"RIGHT",      {S, R},    {u"'abcdef'", u"2"},            u"ef"    },
        {u"MID",        {S, R, R}, {u"'abcdef'", u"2", u"3"},      u"bcd"   },
        {u"MID",        {S, R},    {u"'abcdef'", u"0.5"},          u"abcdef"},
        {u"MID",        {S, R},    {u"'abcdef'", u"NULL"},         nullptr  },
        {u"SPACE",      {R},       {u"3"},                         u"   "   },
        {u"SPACE",      {R},       {u"-1"},                        nullptr  },
        {u"FIND",       {S, S},    {u"'abcabc'", u"'c'"},          u"3"     },
        {u"FIND",       {S, S, R}, {u"'abcabc'", u"'c'", u"4"},    u"6"     },
        {u"FIND",       {S, S, R}, {u"'abcabc'", u"'c'", u"NULL"}, nullptr  },
        {u"REPLACE",    {S, S, S}, {u"'aXbX'", u"'X'", u"'-'"},    u"a-b-"  },
        {u"UPPER",      {S},       {u"'abc'"},                     u"ABC"   },
        {u"LOWER",      {S},       {u"'ABC'"},                     u"abc"   },
        {u"LEN",        {S},       {u"'abc '"},                    u"4"     },
        {u"LTRIM",      {S},       {u"'  a '"},                    u"a "    },
        {u"RTRIM",      {S},       {u"'  a '"},                    u"  a"   },
        {u"TRIM",       {S},       {u"'  a '"},                    u"a"     },
        {u"STARTSWITH", {S, S},    {u"'abc'", u"'ab'"},            u"1"     },
        {u"ENDSWITH",   {S, S},    {u"'abc  '", u"'bc'"},          u"1"     },
        {u"CONTAINS",   {S, S},    {u"'abc'", u"'bd'"},            u"0"     },
    });
}

TEST_F(MySQLFunctionValuesTest, DateFunctions) {
    const SQLDialect& d = *MySQL41UnicodeDriverDialect::Singleton();
    // These cases need more than ValueCase offers, since the formula depends on the date part and
    // the start of week as well as on the argument types. The start of week is held as an int and
    // cast back to the enum where it is formatted.
    struct DateCase {
        const char16_t* fn;
        const char16_t* part;
        std::vector<TString> args;
        int startOfWeek;
        const char16_t* expected;
    };
    // 17 August 2015 is a Monday and the 229th day of its year, which the weekday, week and
    // dayofyear cases depend on.
    const TString monday = TS(u"2015-08-17 10:05:07");
    // DATEDIFF counts boundaries crossed, not elapsed time: 10:05 to 12:00 is 2 hours, and 31
    // December to 1 January is 1 year. By default a week starts on Sunday, so Saturday 15 to
    // Sunday 16 August crosses into a new week, but not when weeks start on Monday. Likewise 4
    // January 2015, a Sunday, opens week 2 by default and still belongs to week 1 with a Monday
    // start.
    const DateCase cases[] = {
        {u"DATENAME",  u"month",     {monday},                                                 E::DSW_DEFAULT, u"August"             },
        {u"DATENAME",  u"weekday",   {monday},                                                 E::DSW_DEFAULT, u"Monday"             },
        {u"DATENAME",  u"week",      {monday},                                                 E::DSW_DEFAULT, u"34"                 },
        {u"DATEPART",  u"weekday",   {monday},                                                 E::DSW_DEFAULT, u"2"                  },
        {u"DATEPART",  u"quarter",   {monday},                                                 E::DSW_DEFAULT, u"3"                  },
        {u"DATEPART",  u"dayofyear", {monday},                                                 E::DSW_DEFAULT, u"229"                },
        {u"DATEPART",  u"week",      {TS(u"2015-01-01")},                                      E::DSW_DEFAULT, u"1"                  },
        {u"DATEPART",  u"week",      {TS(u"2015-01-04")},                                      E::DSW_DEFAULT, u"2"                  },
        {u"DATEPART",  u"week",      {TS(u"2015-01-04")},                                      E::DSW_MONDAY,  u"1"                  },
        {u"DATEADD",   u"month",     {u"2", monday},                                           E::DSW_DEFAULT, u"2015-10-17 10:05:07"},
        {u"DATEADD",   u"quarter",   {u"1", monday},                                           E::DSW_DEFAULT, u"2015-11-17 10:05:07"},
        {u"DATEADD",   u"week",      {u"1", monday},                                           E::DSW_DEFAULT, u"2015-08-24 10:05:07"},
        {u"DATEADD",   u"hour",      {u"3", monday},                                           E::DSW_DEFAULT, u"2015-08-17 13:05:07"},
        {u"DATEDIFF",  u"quarter",   {TS(u"2014-11-30"), TS(u"2015-01-02")},                   E::DSW_DEFAULT, u"1"                  },
        {u"DATEDIFF",  u"year",      {TS(u"2014-12-31"), TS(u"2015-01-01")},                   E::DSW_DEFAULT, u"1"                  },
        {u"DATEDIFF",  u"month",     {TS(u"2015-01-31"), TS(u"2015-03-01")},                   E::DSW_DEFAULT, u"2"                  },
        {u"DATEDIFF",  u"day",       {TS(u"2015-08-17 23:00:00"), TS(u"2015-08-20")},          E::DSW_DEFAULT, u"3"                  },
        {u"DATEDIFF",  u"week",      {TS(u"2015-08-15"), TS(u"2015-08-16")},                   E::DSW_DEFAULT, u"1"                  },
        {u"DATEDIFF",  u"week",      {TS(u"2015-08-15"), TS(u"2015-08-16")},                   E::DSW_MONDAY,  u"0"                  },
        {u"DATEDIFF",
         u"hour",                    {TS(u"2015-08-17 10:05:00"), TS(u"2015-08-17 12:00:00")},
         E::DSW_DEFAULT,
         u"2"                                                                                                                        },
        {u"DATEDIFF",
         u"minute",                  {TS(u"2015-08-17 10:05:07"), TS(u"2015-08-17 10:07:00")},
         E::DSW_DEFAULT,
         u"2"                                                                                                                        },
        {u"DATEDIFF",
         u"second",                  {TS(u"2015-08-17 10:05:07"), TS(u"2015-08-17 10:05:10")},
         E::DSW_DEFAULT,
         u"3"                                                                                                                        },
        {u"DATETRUNC", u"quarter",   {TS(u"2015-08-17 10:00:00")},                             E::DSW_DEFAULT, u"2015-07-01 00:00:00"},
        {u"DATETRUNC", u"year",      {monday},                                                 E::DSW_DEFAULT, u"2015-01-01 00:00:00"},
        {u"DATETRUNC", u"month",     {monday},                                                 E::DSW_DEFAULT, u"2015-08-01 00:00:00"},
        {u"DATETRUNC", u"day",       {monday},                                                 E::DSW_DEFAULT, u"2015-08-17 00:00:00"},
        {u"DATETRUNC", u"hour",      {monday},                                                 E::DSW_DEFAULT, u"2015-08-17 10:00:00"},
        {u"DATETRUNC", u"minute",    {monday},                                                 E::DSW_DEFAULT, u"2015-08-17 10:05:00"},
        {u"DATETRUNC", u"second",    {monday},                                                 E::DSW_DEFAULT, u"2015-08-17 10:05:07"},
        {u"DATETRUNC", u"week",      {monday},                                                 E::DSW_DEFAULT, u"2015-08-16 00:00:00"},
        {u"DATETRUNC", u"week",      {monday},                                                 E::DSW_MONDAY,  u"2015-08-17 00:00:00"},
    };
    // The position in this list is cast to E::DatePart, so the order has to match the enum. A part
    // inserted into the enum has to be inserted here at the same place.
    const TString partNames[] = {u"year",    u"quarter", u"month", u"dayofyear", u"day",
                                 u"weekday", u"week",    u"hour",  u"minute",    u"second"};
    for (const DateCase& c : cases) {
        const auto fn = *DateFunctionOf(c.fn);
        int part = 0;
        // The search stops only at a match, so each part named in the cases must be present in
        // partNames.
        while (partNames[part] != TString(c.part))
            ++part;
        const auto datePart = static_cast<E::DatePart>(part);
        const bool custom = c.startOfWeek != E::DSW_DEFAULT;
        // Two-step choice of formula: the one for a custom week start is looked up only when the
        // case sets a start other than the default; the formula for the part, and at last the
        // row's general one, are the fallbacks.
        const TString* formula =
            custom ? d.GetFunctionTable().FindDatepartFormulaForCustomSOW(fn, datePart) : nullptr;
        // Remembered before formula is overwritten by the fallback, because the week start may be
        // added only to the texts of a formula that was written for it.
        const bool withWeekStart = formula != nullptr;
        if (!formula)
            formula = d.GetFunctionTable().FindDatepartFormula(fn, datePart);
        std::vector<E::Type> types;
        // DATEADD is the one function here with a number in front, so 2 months added to a datetime
        // looks up the types {I, DT}. All other arguments are datetimes.
        for (std::size_t i = 0; i < c.args.size(); ++i)
            types.push_back(fn == E::DF_DATEADD && i == 0 ? I : DT);
        const DialectFunction* row = d.FindFunction(c.fn, types);
        ASSERT_NE(row, nullptr) << TString(c.fn).toStdString();
        // The same placeholder order as in RunEveryRow: the part, the arguments, then the week
        // start if the formula takes one.
        std::vector<TString> texts{d.FormatDatepart(fn, datePart)};
        texts.insert(texts.end(), c.args.begin(), c.args.end());
        if (withWeekStart)
            texts.push_back(d.FormatStartOfWeek(static_cast<E::DateStartOfWeek>(c.startOfWeek)));
        Expect(DialectFunction::Substitute(formula ? *formula : row->GetFormula(), texts), {}, c.expected);
    }
    Check({
        {u"YEAR",  {DT},     {monday},                               u"2015"               },
        {u"MONTH", {DT},     {monday},                               u"8"                  },
        {u"DAY",   {DT},     {monday},                               u"17"                 },
        {u"MAX",   {DT, DT}, {monday, TS(u"2015-08-18")},            u"2015-08-18 00:00:00"},
        {u"MIN",   {D, D},   {DA(u"2015-08-17"), DA(u"2015-08-18")}, u"2015-08-17"         },
        {u"TODAY", {},       {},                                     u"*"                  },
        {u"NOW",   {},       {},                                     u"*"                  },
    });
    // DATEPARSE reads the text by the converted ICU pattern.
    const DialectFunction* parse = d.FindFunction(u"DATEPARSE", {S});
    ASSERT_NE(parse, nullptr);
    // Each pair is a pattern and the SQL literal it must read. The last pattern holds quoted text:
    // the doubled quotes in the pattern and in the SQL literal both stand for the single one in 10
    // o'clock.
    const std::pair<const char16_t*, const char16_t*> parses[] = {
        {u"yyyy-MM-dd HH:mm:ss",    u"'2015-08-17 10:05:07'"    },
        {u"dd.MM.yyyy",             u"'17.08.2015'"             },
        {u"MMMM d, yyyy",           u"'August 17, 2015'"        },
        {u"h 'o''clock' a, d/M/yy", u"'10 o''clock AM, 17/8/15'"},
    };
    // Matched to parses by index. Patterns without a time must give midnight, and the two-digit
    // year 15 must be read as 2015.
    const char16_t* parsed[] = {u"2015-08-17 10:05:07", u"2015-08-17 00:00:00", u"2015-08-17 00:00:00",
                                u"2015-08-17 10:00:00"};
    for (std::size_t i = 0; i < std::size(parses); ++i)
        Expect(DialectFunction::Substitute(
                   parse->GetFormula(),
                   {d.QuoteStringLiteral(d.FormatICUDateFormat(parses[i].first)), parses[i].second}),
               {}, parsed[i]);
}

TEST_F(MySQLFunctionValuesTest, TheSplitFunctionUnderItsFeatureFlag) {
    FeatureFlagsScope flags;
    // The flag is set before the dialect is built, and that dialect is a local object handed to
    // Check, so this test does not use the shared singleton that Check takes by default. Keep this
    // order.
    flags.Set(119, true);
    const MySQLBase41UnicodeDriverDialect dialect(u"mysql");
    // A negative token number counts from the end: in a-b-c, -1 is c and -3 is a. Text without the
    // separator is a single token.
    const std::tuple<const char16_t*, const char16_t*, const char16_t*> cases[] = {
        {u"'a-b-c'", u"1",  u"a"},
        {u"'a-b-c'", u"2",  u"b"},
        {u"'a-b-c'", u"3",  u"c"},
        {u"'a-b-c'", u"-1", u"c"},
        {u"'a-b-c'", u"-3", u"a"},
        {u"'a'",     u"1",  u"a"},
    };
    for (const auto& [text, token, expected] : cases)
        Check(
            {
                {u"SPLIT", {S, S, I}, {text, u"'-'", token}, expected}
        },
            dialect);
}

TEST_F(MySQLFunctionValuesTest, AggregatesAndTheirSingleRowValues) {
    const SQLDialect& d = *MySQL41UnicodeDriverDialect::Singleton();
    // Doubles, as the table's real arguments are.
    const TString numbers = u"(SELECT 1e0 AS v UNION ALL SELECT 2e0 UNION ALL SELECT 3e0) t";
    // The duplicate 1 separates COUNTD from COUNT: there are three rows but two different values.
    const TString repeats = u"(SELECT 1 AS v UNION ALL SELECT 1 UNION ALL SELECT 2) t";
    // The later date comes first, so a MIN that merely returned the first row would fail.
    const TString dates = u"(SELECT DATE('2015-08-17') AS v UNION ALL SELECT DATE('2015-08-16')) t";
    // The type selects the row of the function table and need not match the column: SUM is looked
    // up for integers too, yet runs over the same doubles. The from pointer refers to one of the
    // derived tables above.
    struct AggregateCase {
        const char16_t* name;
        E::Type type;
        const TString* from;
        const char16_t* expected;
    };
    // For 1, 2 and 3 the mean is 2 and the squared deviations add up to 2. The sample forms divide
    // by 2, so VAR and STDEV are 1; the population forms divide by 3, so VARP is 0.6667 and STDEVP
    // its root, 0.8165.
    const AggregateCase cases[] = {
        {u"SUM",    R, &numbers, u"6"                 },
        {u"SUM",    I, &numbers, u"6"                 },
        {u"AVG",    R, &numbers, u"2"                 },
        {u"STDEV",  R, &numbers, u"1"                 },
        {u"STDEVP", R, &numbers, u"0.816496580927726" },
        {u"VAR",    R, &numbers, u"1"                 },
        {u"VARP",   R, &numbers, u"0.6666666666666666"},
        {u"COUNT",  R, &numbers, u"3"                 },
        {u"COUNTD", R, &repeats, u"2"                 },
        {u"MIN",    D, &dates,   u"2015-08-16"        },
        {u"MAX",    R, &numbers, u"3"                 },
    };
    for (const AggregateCase& c : cases) {
        const DialectFunction* row = d.FindFunction(c.name, {c.type});
        ASSERT_NE(row, nullptr) << TString(c.name).toStdString();
        // The function is applied to the column name v, which each of the derived tables defines.
        Expect(row->Format({u"v"}), *c.from, c.expected);
    }
    // The value of an aggregate over one row, without the aggregate.
    const std::tuple<const char16_t*, E::Type, const char16_t*, const char16_t*> singles[] = {
        {u"COUNT",  R,  u"NULL",    u"0"   },
        {u"COUNT",  S,  u"'a'",     u"1"   },
        {u"COUNTD", DT, kTimestamp, u"1"   },
        {u"STDEV",  R,  u"5",       nullptr},
        {u"STDEVP", R,  u"5",       u"0"   },
        {u"VARP",   R,  u"NULL",    nullptr},
        {u"SUM",    R,  u"2.5",     u"2.5" },
    };
    for (const auto& [name, type, arg, expected] : singles) {
        const DialectFunction* row = d.FindFunction(name, {type});
        ASSERT_NE(row, nullptr);
        // The argument goes straight into the formula and the query has no FROM, so this also
        // shows that the single-row form needs no aggregation.
        Expect(DialectFunction::Substitute(row->GetSingleRowFormula(), {arg}), {}, expected);
    }
}

TEST_F(MySQLFunctionValuesTest, LiteralsOfEachDialectReadBack) {
    // The last argument is the fraction of a second; 0.25 must come back as .250000.
    const DateTime stamp(2015, 8, 17, 10, 5, 7, 0.25);
    const MySQLBase41Dialect& d41 = *MySQL41Dialect::Singleton();
    // The two collations let the string cases check a literal whose value carries its own
    // collation, once for utf8 and once for latin1.
    const Collation utf8 = d41.TranslateCollationName(u"utf8_czech_ci");
    const Collation latin1 = d41.TranslateCollationName(u"latin1_swedish_ci");
    // One value with the text expected back from each of three dialects, in the order of the
    // dialects list below; a null pointer stands for NULL.
    struct LiteralCase {
        DataValue value;
        const char16_t* d4;
        const char16_t* d41;
        const char16_t* unicode;
    };
    const LiteralCase cases[] = {
        {DataValue::MakeBool(true),     u"1",       u"1",                       u"1"                                   },
        {                                                         DataValue::MakeInt(-42),                       u"-42",     u"-42",                     u"-42"                                       },
        {                                  DataValue::MakeReal(2.5),                       u"2.5",                           u"2.5",                           u"2.5"},
        {                             DataValue::MakeString(u"it's a\\b\n\tc"),            u"it's a\\b\n\tc",                      u"it's a\\b\n\tc",        u"it's a\\b\n\tc"                         },
        { DataValue::MakeString(u"caf\u00e9 \u5e74",          utf8),                    u"caf\u00c3\u00a9 \u00e5\u00b9\u00b4",
         u"caf\u00e9 \u5e74",                             u"caf\u00e9 \u5e74"},
        {                   DataValue::MakeString(u"abc",                       latin1),                                 u"abc",                           u"abc",                                                  u"abc"},
        {                                         DataValue::MakeDate(DateTime(2015,                8,             17)),                                       u"2015-08-17",                                                 u"2015-08-17", u"2015-08-17"},
        {                            DataValue::MakeDatetime(stamp), u"2015-08-17 10:05:07.250000",           u"2015-08-17 10:05:07.250000",
         u"2015-08-17 10:05:07.250000"           },
        {                     DataValue::MakeDatetime(DateTime(2015,                            8,                                   17,                                10,                                                                                         5, 7)), u"2015-08-17 10:05:07.000000",
         u"2015-08-17 10:05:07", u"2015-08-17 10:05:07"},
        {                                                                                                                           DataValue::MakeSpecial(1,      DT_STRING), nullptr,                    nullptr,                                 nullptr},
    };
    // The position in this list chooses the expected column in the loop below, so both orders must
    // change together.
    const std::vector<const BaseDialect*> dialects = {MySQL4Dialect::Singleton(), &d41,
                                                      MySQL41UnicodeDriverDialect::Singleton()};
    for (const LiteralCase& c : cases)
        for (std::size_t i = 0; i < dialects.size(); ++i) {
            // Formatting and evaluating form a round trip: the value becomes SQL text, the server
            // parses it, and its answer must show the original value.
            const TString literal = dialects[i]->FormatDataValue(c.value);
            SCOPED_TRACE(literal.toStdString());
            const char16_t* expected = i == 0 ? c.d4 : i == 1 ? c.d41 : c.unicode;
            const std::optional<TString> got = Eval(literal);
            if (!expected) {
                EXPECT_FALSE(got.has_value());
            } else {
                ASSERT_TRUE(got.has_value());
                // Compared as exact text, not through Expect, which would remove the fraction of
                // zeros and so hide the difference between the 4.0 and 4.1 datetime literals.
                EXPECT_EQ(*got, TString(expected));
            }
        }
}

TEST_F(MySQLFunctionValuesTest, DateFormatPatternsConvertToTheServersFormat) {
    const SQLDialect& d = *MySQL41UnicodeDriverDialect::Singleton();
    // The numbering differs from DATEPART for the same day: the week is 33 here and 34 there,
    // because days before the first Sunday do not count as week 1, and Monday is 1 here and 2
    // there, since Sunday counts as 0. SSS prints all six digits of the fraction, and five M's
    // give the short month name. A percent sign in the pattern must survive, although it
    // introduces a specifier in the server's format.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"yyyy-MM-dd HH:mm:ss", u"2015-08-17 10:05:07"},
        {u"EEEE, MMMM d",        u"Monday, August 17"  },
        {u"h:mm a",              u"10:05 AM"           },
        {u"yy/M/d",              u"15/8/17"            },
        {u"dd.MM.y",             u"17.08.2015"         },
        {u"EEE MMM dd",          u"Mon Aug 17"         },
        {u"LLLL, MMMMM, LLL",    u"August, Aug, Aug"   },
        {u"D",                   u"229"                },
        {u"ww/Y",                u"33/2015"            },
        {u"e c",                 u"1 1"                },
        {u"HH:mm:ss.SSS",        u"10:05:07.123456"    },
        {u"H:m:s",               u"10:05:07"           },
        {u"100% yyyy",           u"100% 2015"          },
        {u"h 'o''clock' a",      u"10 o'clock AM"      },
        {u"'week' w 'of' yyyy",  u"week 33 of 2015"    },
    };
    for (const auto& [pattern, expected] : cases) {
        // The converted pattern may contain an apostrophe, as in o'clock, so it has to be quoted
        // as a literal before it goes into DATE_FORMAT. The microseconds of the fixed timestamp
        // matter only to the pattern with SSS.
        const TString format = d.FormatICUDateFormat(pattern);
        Expect(u"DATE_FORMAT(TIMESTAMP('2015-08-17 10:05:07.123456'), " + d.QuoteStringLiteral(format) + u")",
               {}, expected);
    }
}

TEST_F(MySQLFunctionRowsTest, ColumnDefinitionsOfEveryKindCreateTables) {
    const MySQLBase41Dialect& d41 = *MySQL41Dialect::Singleton();
    MetadataRecordList columns;
    // Appends a column and returns it, so that each line below can set the one property it is
    // about. The returned reference is used at once, before the next column is added.
    auto add = [&](const TString& name, long remote, DataType type) -> MetadataRecord& {
        columns.emplace_back(MetadataRecord::MC_COLUMN, name, remote, type);
        return columns.back();
    };
    // Several columns share a local type but differ in the remote code, such as the two DT_DATE
    // and the two DT_DATETIME ones, so that the dialect has to choose a definition from both. The
    // first is also the only one declared not nullable.
    add(u"i", SQL_BIGINT, DT_INTEGER).SetNullability(MetadataRecord::NULLABLE_NO);
    add(u"r", SQL_DOUBLE, DT_REAL);
    // A precision is given without a scale, so the definition has to cope with that.
    add(u"n", 131, DT_REAL).SetPrecision(10);
    add(u"b", 0, DT_BOOLEAN);
    add(u"d", 133, DT_DATE);
    add(u"od", 7, DT_DATE);
    add(u"t", 134, DT_DATETIME);
    add(u"ts", 135, DT_DATETIME);
    // The only string column with a width; the others leave the dialect to settle the type of a
    // string whose length is not given.
    add(u"narrow", 129, DT_STRING).SetWidth(30);
    add(u"wide", 130, DT_STRING).SetPaddedSemantics(true);
    // This column and the next have the same character set with different collations, both carried
    // as collation objects. The chosen column further down names its collation and character set
    // through attributes instead.
    add(u"swedish", 129, DT_STRING).SetCollation(d41.TranslateCollationName(u"latin1_swedish_ci"));
    add(u"bin", 129, DT_STRING).SetCollation(d41.TranslateCollationName(u"latin1_german1_ci"));
    // The last column added, so nothing is appended while this reference is still in use.
    MetadataRecord& chosen = add(u"chosen", 130, DT_STRING);
    chosen.SetAttribute(TString(MySQLConstants::attrMySQLCollationID), u"utf8mb4_unicode_ci");
    chosen.SetAttribute(TString(MySQLConstants::attrMySQLCharSet), u"utf8mb4");

    DroppedTables tables(*m_connection);
    // Both dialects get the same columns, so the 4.0 one also meets collations and attributes. The
    // collations themselves come from the 4.1 dialect.
    for (const MySQLBase4Dialect* dialect :
         std::vector<const MySQLBase4Dialect*>{MySQL4Dialect::Singleton(), &d41}) {
        // A new name per dialect keeps the second CREATE TABLE from running into the first table.
        const TString name = UniqueName(u"kinds");
        // Registered before anything is created, so that the table is already on the list if a
        // later statement fails. The name is quoted by the dialect that also writes the CREATE
        // statement.
        tables.Add(dialect->QuoteIdentifier(name));
        // The dialect may return more than one statement for a table; they are run in the order
        // given.
        for (const TString& statement :
             dialect->FormatCreateTable(QualifiedName(name), true, false, columns)) {
            SCOPED_TRACE(statement.toStdString());
            // Not fatal, so a refused statement is reported with its SQL from the trace and the
            // other dialect is still tried.
            EXPECT_NO_THROW(Execute(*m_connection, statement));
        }
    }
}

} // namespace
