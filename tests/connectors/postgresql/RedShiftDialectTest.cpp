// The Redshift dialect's own SQL: string literals, mangled and quoted names, datepart words and the
// start of week, column and table definitions, temporary SELECT INTO, literals and if-then-else forms.
#include "connectors/postgresql/RedShiftDialect.h"

#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"

#include <gtest/gtest.h>

namespace {

using E = Expression;

const RedShiftDialect& Dialect() {
    return *RedShiftDialect::Singleton();
}

// The remote type code may be left at 0 where the local type settles the definition, as with
// DT_DATE, which gives DATE either way.
MetadataRecord Column(const char16_t* name, DataType type, long remote = 0) {
    return MetadataRecord(MetadataRecord::MC_COLUMN, name, remote, type);
}

// The aggregate check has two sides: the number of supported ids is fixed at 30, and ten ids are
// named that must not be among them, so swapping one aggregate for another of these is noticed
// too.
TEST(RedShiftDialect, IsItsOwnDialectAtVersion802ForEveryServer) {
    EXPECT_EQ(Dialect().GetDialectName(), TString(RedShiftConstants::valueClassAttr));
    EXPECT_EQ(Dialect().GetVersion(), VersionNumber(8, 0, 2));
    EXPECT_EQ(Dialect().GetMaxIdentifierLength(), 63);
    EXPECT_EQ(Dialect().GetSupportedAggs().size(), 30u);
    for (int missing : {10, 11, 12, 13, 25, 34, 35, 36, 37, 38})
        EXPECT_FALSE(Dialect().IsAggSupported(missing)) << missing;
}

TEST(RedShiftDialect, StringLiteralsEscapeWithBackslashes) {
    // A single quote is doubled and a backslash is doubled. Tab, newline, backspace, form feed and
    // carriage return have short escapes, and other control characters become three octal digits:
    // 0x1f is 31, written as \037. The character 0x7f and non-ASCII letters pass through
    // unchanged.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"",               u"''"               },
        {u"O'Neil",         u"'O''Neil'"        },
        {u"a\\b",           u"'a\\\\b'"         },
        {u"\x01",           u"'\\001'"          },
        {u"\x1f",           u"'\\037'"          },
        {u"\t\n\b\f\r",     u"'\\t\\n\\b\\f\\r'"},
        {u"caf\u00e9 \x7f", u"'caf\u00e9 \x7f'" },
    };
    for (const auto& [text, literal] : cases)
        EXPECT_EQ(Dialect().QuoteStringLiteral(text), TString(literal)) << TString(text).toStdString();
}

// The hex name is made of the UTF-8 bytes: 5a for Z, c3bc for the u with umlaut, then 72 69 63 68.
// The order of steps shows in the first byte, since lower-casing first would have given 7a.
TEST(RedShiftDialect, NamesAreMangledToLowerCaseAndQuotedWithDoubledQuotes) {
    EXPECT_EQ(Dialect().MangleIdentifier(u"Sales Amount"), TString(u"sales_amount"));
    // Non-ASCII names are hex-encoded before the lower-casing.
    EXPECT_EQ(Dialect().MangleIdentifier(u"Z\u00fcrich"), TString(u"_hex_5ac3bc72696368"));
    // Eighty characters are cut to 63, the dialect's maximum identifier length.
    EXPECT_EQ(Dialect().MangleIdentifier(TString(80, u'A')).GetLength(), 63);
    // Quoting doubles an inner double quote and leaves the letter case alone, unlike mangling. An
    // empty name still gets its pair of quotes.
    EXPECT_EQ(Dialect().QuoteIdentifierText(u"a\"b"), TString(u"\"a\"\"b\""));
    EXPECT_EQ(Dialect().QuoteIdentifierText(u""), TString(u"\"\""));
}

TEST(RedShiftDialect, DatepartWordsAndTheStartOfWeek) {
    // When adding or truncating, a weekday or a day of the year is simply a day. The functions
    // that read or compare a part keep them apart as DOW and DOY, so the same datepart needs a
    // different word depending on the function.
    EXPECT_EQ(Dialect().FormatDatepart(E::DF_DATEADD, E::DP_WEEKDAY), TString(u"DAY"));
    EXPECT_EQ(Dialect().FormatDatepart(E::DF_DATETRUNC, E::DP_DAYOFYEAR), TString(u"DAY"));
    EXPECT_EQ(Dialect().FormatDatepart(E::DF_DATEPART, E::DP_WEEKDAY), TString(u"DOW"));
    EXPECT_EQ(Dialect().FormatDatepart(E::DF_DATEDIFF, E::DP_DAYOFYEAR), TString(u"DOY"));
    // The name of a month is a formatting pattern rather than a datepart word; the FM prefix
    // suppresses the blank padding PostgreSQL patterns add.
    EXPECT_EQ(Dialect().FormatDatepart(E::DF_DATENAME, E::DP_MONTH), TString(u"FMMonth"));
    EXPECT_EQ(Dialect().FormatDatepart(E::DF_DATEADD, E::DP_QUARTER), TString(u"QUARTER"));
    // A function value outside the known ones throws instead of yielding a word that would end up
    // in the SQL.
    EXPECT_THROW(Dialect().FormatDatepart(static_cast<E::DateFunction>(7), E::DP_YEAR), VeltaraException);
    EXPECT_EQ(Dialect().FormatStartOfWeek(static_cast<E::DateStartOfWeek>(0)), TString(u"0"));
    EXPECT_EQ(Dialect().FormatStartOfWeek(static_cast<E::DateStartOfWeek>(6)), TString(u"6"));
    EXPECT_THROW(Dialect().FormatStartOfWeek(E::DSW_INVALID), VeltaraException);
}

TEST(RedShiftDialect, ColumnDefinitionsByLocalAndRemoteType) {
    // The helpers take the record by value and return the changed copy, so they can be nested in
    // the table below. A negative scale means that no scale is set, which is how the NUMERIC(38)
    // case comes to have a precision alone.
    auto withSize = [](MetadataRecord c, int precision, int scale) {
        c.SetPrecision(precision);
        if (scale >= 0)
            c.SetScale(scale);
        return c;
    };
    auto width = [](MetadataRecord c, long w) {
        c.SetWidth(w);
        return c;
    };
    // Padded semantics turn the same remote type 129 from VARCHAR into CHAR.
    auto padded = [](MetadataRecord c) {
        c.SetPaddedSemantics(true);
        return c;
    };
    auto notNull = [](MetadataRecord c) {
        c.SetNullability(MetadataRecord::NULLABLE_NO);
        return c;
    };
    // The local type picks the family and the remote code refines it: integers with 2, 3 and 20
    // become SMALLINT, INTEGER and BIGINT. For remote type 6, a precision of 25 is lowered to 18
    // while the scale of 4 stays. Remote type 14 is DECIMAL(10,2) when sized and falls back to
    // FLOAT(53) when not. Strings without a width get 255.
    const std::pair<MetadataRecord, const char16_t*> cases[] = {
        {Column(u"i",             DT_INTEGER, 2),                          u"\"i\" SMALLINT"       },
        {Column(u"i",             DT_INTEGER, 3),                          u"\"i\" INTEGER"        },
        {notNull(Column(u"i",     DT_INTEGER, 20)),                        u"\"i\" BIGINT NOT NULL"},
        {Column(u"r",             DT_REAL,    4),                          u"\"r\" FLOAT(24)"      },
        {withSize(Column(u"r",    DT_REAL,    6),                          25,                       4), u"\"r\" DECIMAL(18,4)"},
        {withSize(Column(u"r", DT_REAL,           131),                   38,                                    -1), u"\"r\" NUMERIC(38)"},
        {withSize(Column(u"r",                     DT_REAL,                            14),                 10,      2), u"\"r\" DECIMAL(10,2)"},
        {Column(u"r",DT_REAL,14),u"\"r\" FLOAT(53)" },
        {Column(u"r",                       DT_REAL,                       5),                                                u"\"r\" FLOAT(53)"                                                                                             },
        {Column(u"s",                       DT_STRING,                       129),                     u"\"s\" VARCHAR(255)"                   },
        {padded(Column(u"s",                       DT_STRING,                       129)),                   u"\"s\" CHAR(255)"},
        {width(Column(u"s",                       DT_STRING,                130),            40),u"\"s\" NVARCHAR(40)"},
 // No upper bound is applied to the width.
        {width(Column(u"s",                       DT_STRING,                 129),             100000),                                                                                               u"\"s\" VARCHAR(100000)"},
        {Column(u"t",  DT_DATETIME,            135),                       u"\"t\" DATETIME"                          },
        {Column(u"b",                DT_BOOLEAN,  11),                 u"\"b\" BOOLEAN"},
        {Column(u"d",                   DT_DATE, 133),      u"\"d\" DATE"},
        {Column(u"u",                    DT_UNKNOWN,             0),                        u""                                                                                                     },
    };
    for (const auto& [column, definition] : cases)
        EXPECT_EQ(Dialect().FormatColumnDefinition(column), TString(definition))
            << TString(definition).toStdString();
    // An unhandled type throws, whereas DT_UNKNOWN in the table above gives an empty definition.
    // The table builder depends on that difference to skip untyped columns.
    EXPECT_THROW(Dialect().FormatColumnDefinition(Column(u"x", static_cast<DataType>(6))), VeltaraException);
}

TEST(RedShiftDialect, CreateTableByTemporaryKindLeavesOutUntypedColumns) {
    // The untyped column sits between two typed ones, so a separator left behind by the skipped
    // column would show up in the body.
    const MetadataRecordList columns = {Column(u"a", DT_INTEGER, 3), Column(u"u", DT_UNKNOWN),
                                        Column(u"b", DT_DATE)};
    const QualifiedName table(u"s", u"t");
    const TString body = u"\"s\".\"t\" (\n\t\"a\" INTEGER,\n\t\"b\" DATE\n\t)";
    // The first flag asks for a temporary table and the second for a global one. Global gives TEMP
    // and not global gives LOCAL TEMP.
    EXPECT_EQ(Dialect().FormatCreateTable(table, true, true, columns),
              (SQLDialect::Statements{u"CREATE TEMP TABLE " + body}));
    EXPECT_EQ(Dialect().FormatCreateTable(table, true, false, columns),
              (SQLDialect::Statements{u"CREATE LOCAL TEMP TABLE " + body}));
    // For a permanent table the global flag has no effect on the statement.
    for (bool global : {true, false})
        EXPECT_EQ(Dialect().FormatCreateTable(table, false, global, columns),
                  (SQLDialect::Statements{u"CREATE TABLE " + body}));
}

TEST(RedShiftDialect, SelectIntoAlwaysMakesATemporaryTable) {
    // The last argument names the target, and giving one wraps the SELECT in CREATE TEMP TABLE.
    // Only the start of the statement is compared, so what follows the WHERE clause is left open.
    const auto into =
        Dialect().FormatSelectInto(u"a", {}, u"t", u"a > 1", nullptr, nullptr, nullptr, -1.0f, SU_ROWS, u"x");
    ASSERT_EQ(into.size(), 1u);
    EXPECT_TRUE(into[0].startsWith(u"CREATE TEMP TABLE x AS\nSELECT a\nFROM t\nWHERE a > 1"))
        << into[0].toStdString();
    // Without a target the result is a plain SELECT. The null filter leaves out the WHERE clause,
    // and the limit of 5.0 is printed as a whole number.
    const auto plain = Dialect().FormatSelectInto(u"a", {}, u"t", nullptr, nullptr, nullptr, nullptr, 5.0f,
                                                  SU_ROWS, nullptr);
    EXPECT_EQ(plain, (SQLDialect::Statements{u"SELECT a\nFROM t\nLIMIT 5"}));
}

TEST(RedShiftDialect, LiteralsBooleansAndConditions) {
    EXPECT_EQ(Dialect().FormatDataValue(DataValue::MakeBool(true)), TString(u"1"));
    EXPECT_EQ(Dialect().FormatDataValue(DataValue::MakeBool(false)), TString(u"0"));
    EXPECT_EQ(Dialect().FormatDataValue(DataValue::MakeDate(DateTime(2021, 3, 4))),
              TString(u"(DATE '2021-03-04')"));
    // The fraction of a second is written with six digits, so 0.25 becomes 250000.
    EXPECT_EQ(Dialect().FormatDataValue(DataValue::MakeDatetime(DateTime(2021, 3, 4, 5, 6, 7, 0.25))),
              TString(u"(TIMESTAMP '2021-03-04 05:06:07.250000')"));
    EXPECT_EQ(Dialect().FormatDataValue(DataValue::MakeString(u"it's")), TString(u"'it''s'"));
    // A condition needs a predicate, so true and false become comparisons here, while as data
    // values they are 1 and 0.
    EXPECT_EQ(Dialect().FormatTrueFalse(true), TString(u"(1=1)"));
    EXPECT_EQ(Dialect().FormatTrueFalse(false), TString(u"(0=1)"));
    // The third branch is for null: if x is null, both x > 1 and its negation are null, neither
    // WHEN matches, and the result stays null instead of turning into 0.
    EXPECT_EQ(Dialect().FormatBoolAsValue(u"x > 1"),
              TString(u"(CASE WHEN NOT x > 1 THEN 0 WHEN x > 1 THEN 1 ELSE NULL END)"));
    for (E::Type t : {E::ET_REAL, E::ET_INT, E::ET_STRING, E::ET_DATETIME, E::ET_DATE})
        EXPECT_EQ(Dialect().GetIfThenElseFormula(t), TString(u"(CASE WHEN %1 THEN %2 ELSE %3 END)"));
    // These types have no formula, and the empty string tells the caller so without an exception.
    EXPECT_TRUE(Dialect().GetIfThenElseFormula(E::ET_BOOL).empty());
    EXPECT_TRUE(Dialect().GetIfThenElseFormula(E::ET_UNKNOWN).empty());
}

TEST(RedShiftDialect, DropAndInsertStatements) {
    // The name arrives already quoted. Its double quotes are kept, and the apostrophe inside is
    // doubled.
    EXPECT_EQ(Dialect().FormatDropTable(u"\"o't\""), (SQLDialect::Statements{u"DROP TABLE \"o''t\""}));
    const MetadataRecordList columns = {Column(u"n", DT_INTEGER), Column(u"s", DT_STRING)};
    SQLDialect::Rows rows;
    // The strings alone come to 3000 times 20, or 60000 characters, so the rows cannot fit into
    // one statement below the limit of 32767 and must be split.
    for (int i = 0; i < 3000; ++i)
        rows.push_back({DataValue::MakeInt(i), DataValue::MakeString(TString(20, u'x'))});
    const auto statements = Dialect().FormatInsert(u"\"t\"", columns, rows);
    ASSERT_GT(statements.size(), 1u);
    for (const TString& statement : statements) {
        EXPECT_LT(statement.size(), 32767u);
        // Each piece repeats the INSERT head, so it can be run as a statement of its own.
        EXPECT_TRUE(statement.startsWith(u"INSERT INTO \"t\"")) << statement.left(40).toStdString();
    }
    // The bulk form yields one statement for the same 3000 rows, as it is not split by size.
    EXPECT_EQ(Dialect().FormatBulkInsert(u"\"t\"", columns, rows, 0).size(), 1u);
}

} // namespace
