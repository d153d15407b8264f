/*
 * Runs the SQLite-backed engine protocol against real database files in temporary directories. The
 * fixture tests create tables, push rows through an inserter and read them back through RunQuery,
 * comparing values, column types, ordering and exception types. Inserters work on the same
 * database object as the queries, so transaction state is shared between them, and rows stay only
 * after a commit. The last tests leave the protocol out and check the database class alone:
 * opening files, quoting names and mapping declared types.
 */
#include "platform/zyndata/DataEngineProtocol.h"

#include "platform/zyncore/testing/DataValuePrinter.h"
#include "platform/zyndata/DataEngineInserter.h"
#include "platform/zyndata/DataEngineTupleSource.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/testing/GeneratedTupleSource.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

namespace {

class DataEngineProtocolTest : public ::testing::Test {
protected:
    // Declared before the engine on purpose: members are built in this order and destroyed in
    // reverse, so the directory exists before the file is created and the engine is released
    // before the directory object.
    TempDir m_dir{"dataengine"};
    DataEngineProtocolRef m_engine{new DataEngineProtocol(DataEngineDatabase::Open(
        TString::fromUtf8((m_dir / "engine.sqlite").string()), DataEngineDatabase::OpenMode::Create))};

    // Runs a query and gives back all its rows.
    std::vector<TupleRef> All(const TString& sql, const std::vector<MetadataRecord>& columns = {}) {
        std::vector<TupleRef> rows;
        const TupleSourceRef source = m_engine->RunQuery(sql, columns);
        // RunQuery gives null for a command, which then reads as no rows.
        while (source && source->HasMoreTuples())
            rows.push_back(source->NextTuple());
        return rows;
    }

    DataValue One(const TString& sql) {
        const std::vector<TupleRef> rows = All(sql);
        // Anything but exactly one row gives a default value, so a wrong row count shows up as a
        // failed comparison and not as an access outside the vector.
        return rows.size() == 1 ? rows[0]->GetDataValue(0) : DataValue();
    }
};

// Gives the sample columns names that break SQL unless they are quoted: an embedded quote, a
// blank, a keyword, a fragment that would end the column list, and letters outside ASCII.
std::vector<MetadataRecord> AwkwardColumns() {
    std::vector<MetadataRecord> columns = GeneratedTupleSource::MakeSampleColumns();
    const char16_t* names[] = {u"id",           u"a\"b", u"blank name", u"select", u"x\"); DROP TABLE t; --",
                               u"\u00e9t\u00e9"};
    // The loop is bounded by the columns and not by the names, so the sample must not grow beyond
    // the six names listed.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i].SetRemoteName(names[i]);
        columns[i].SetLocalName(QualifiedName(names[i]));
    }
    return columns;
}

TEST_F(DataEngineProtocolTest, BulkInsertsAndReadsBackWithAwkwardNames) {
    const QualifiedName table(u"we\"ird ta'ble; --");
    const std::vector<MetadataRecord> columns = AwkwardColumns();
    m_engine->CreateTable(table, columns);
    // This table is the target of the DROP TABLE hidden in one column name. It has to exist, or
    // the later check of the table list would prove nothing.
    m_engine->CreateTable(QualifiedName(u"t"), {DataEngineTupleSource::MakeColumn(u"c", DT_INTEGER)});

    TupleSourceRef source(new GeneratedTupleSource(columns, 500, &GeneratedTupleSource::FillSampleRow));
    // Pull reads the source to its end and returns the number of rows inserted.
    EXPECT_EQ(m_engine->MakeDataInserter(table, {}, source)->Pull(source), 500u);

    std::vector<MetadataRecord> read;
    m_engine->ReadMetadata(table, read);
    ASSERT_EQ(read.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(read[i].GetRemoteName(), columns[i].GetRemoteName());
        EXPECT_EQ(read[i].GetLocalType(), columns[i].GetLocalType()) << i;
        EXPECT_EQ(read[i].GetOrdinal(), static_cast<int>(i));
    }
    // Column 2 is the string column of the sample.
    EXPECT_TRUE(read[2].GetCollation().IsBinary());

    // Sorting by the first column must restore the generated order, because row r is compared with
    // sample row r below.
    const std::vector<TupleRef> rows =
        All(u"SELECT * FROM " + DataEngineDatabase::QuoteTableName(table) + u" ORDER BY 1");
    ASSERT_EQ(rows.size(), 500u);
    Tuple expected(columns.size());
    for (std::uint64_t r = 0; r < rows.size(); ++r) {
        // The expected row is generated anew from its number, so no copy of the inserted data is
        // needed.
        GeneratedTupleSource::FillSampleRow(r, expected);
        for (std::size_t c = 0; c < columns.size(); ++c)
            ASSERT_EQ(rows[r]->GetDataValue(c), expected.GetDataValue(c)) << "row " << r << " column " << c;
    }
    // The hostile column name did not reach the SQL as code.
    EXPECT_EQ(m_engine->GetTableNames(), (std::vector<QualifiedName>{QualifiedName(u"t"), table}));
    std::vector<QualifiedName> listed;
    EXPECT_EQ(m_engine->EnumerateTables({}, listed, false), 2);
    EXPECT_EQ(listed, (std::vector<QualifiedName>{QualifiedName(u"t"), table}));

    m_engine->DropTable(table);
    m_engine->DropTable(table); // gone already: nothing happens
    EXPECT_EQ(m_engine->GetTableNames(), std::vector<QualifiedName>{QualifiedName(u"t")});
}

TEST_F(DataEngineProtocolTest, KeepsEveryTypeThroughTheEngine) {
    const std::vector<MetadataRecord> columns = GeneratedTupleSource::MakeSampleColumns();
    m_engine->CreateTable(QualifiedName(u"main", u"v"), columns);
    TupleRef row(new Tuple(columns.size()));
    // The values sit at the edges of their types: the smallest 64-bit integer, a fraction with no
    // exact binary form, a character outside the basic plane next to both kinds of quotes, year 1
    // with a tiny fraction of a second, and the last day of year 9999.
    row->GetDataValue(0).SetInt(std::numeric_limits<std::int64_t>::min());
    row->GetDataValue(1).SetReal(-1.0 / 3.0);
    row->GetDataValue(2).SetString(u"\U0001F600 \u00e9 'q' \"d\"");
    row->GetDataValue(3).SetDatetime(DateTime(1, 1, 1, 0, 0, 0, 0.000001));
    row->GetDataValue(4).SetBool(false);
    row->GetDataValue(5).SetDate(DateTime(9999, 12, 31));
    TupleRef nulls(new Tuple(columns.size()));
    // Each null is given the type of its column, since the values read back are compared with
    // these.
    for (std::size_t i = 0; i < columns.size(); ++i)
        nulls->GetDataValue(i).SetSpecial(DataValue::SV_NULL, columns[i].GetLocalType());
    TupleRef converted(new Tuple(columns.size()));
    *converted = *row;
    converted->GetDataValue(0).SetString(u"42"); // text in an integer column is converted
    converted->GetDataValue(1).SetInt(2);

    // No source is passed; the rows are handed over one at a time. Commit must follow, as a sink
    // released without it leaves nothing in the table.
    TupleSinkRef sink = m_engine->MakeDataInserter(QualifiedName(u"main", u"v"), columns, nullptr);
    sink->InsertTuple(row);
    sink->InsertTuple(nulls);
    sink->InsertTuple(converted);
    sink->Commit();

    // The rowid order is the order of insertion, so back[0], back[1] and back[2] stand for row,
    // nulls and converted.
    const std::vector<TupleRef> back = All(u"SELECT * FROM main.v ORDER BY rowid");
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        EXPECT_EQ(back[0]->GetDataValue(c), row->GetDataValue(c)) << c;
        EXPECT_EQ(back[1]->GetDataValue(c), nulls->GetDataValue(c)) << c;
    }
    // Text "42" comes back as the integer 42 and the integer 2 as the real 2.0: the column's type
    // decides, not the type of the value inserted.
    EXPECT_EQ(back[2]->GetDataValue(0), DataValue::MakeInt(42));
    EXPECT_EQ(back[2]->GetDataValue(1), DataValue::MakeReal(2.0));
    // Stored as ISO text, so SQLite's own date functions read it.
    EXPECT_EQ(One(u"SELECT strftime('%Y', stamp) FROM v WHERE rowid = 1"),
              DataValue::MakeString(u"0001", GetBinaryCollation()));
}

TEST_F(DataEngineProtocolTest, DescribesQueryColumns) {
    // The table stays empty, so no value can help in finding a type. Plain columns take theirs
    // from the declaration, and expressions fall back to text.
    m_engine->CreateTable(QualifiedName(u"t"), GeneratedTupleSource::MakeSampleColumns());
    const TupleSourceRef source =
        m_engine->RunQuery(u"SELECT id, label, 1.5 AS r, 'x' AS s, NULL AS n, day FROM t", {});
    ASSERT_EQ(source->GetColumnCount(), 6u);
    EXPECT_EQ(source->GetColumnKey(1), u"label");
    EXPECT_EQ(source->GetColumnDataType(0), DT_INTEGER);
    EXPECT_EQ(source->GetColumnDataType(1), DT_STRING);
    EXPECT_EQ(source->GetColumnDataType(2), DT_STRING); // an expression over no row: text
    EXPECT_EQ(source->GetColumnDataType(5), DT_DATE);
    EXPECT_FALSE(source->HasMoreTuples());

    // Without a table the query has one row, and the types follow from its values: 1.5 is real and
    // 7 an integer, where the same 1.5 over no row was text.
    const TupleSourceRef computed = m_engine->RunQuery(u"SELECT 1.5 AS r, 7 AS i, 'x' AS s", {});
    EXPECT_EQ(computed->GetColumnDataType(0), DT_REAL);
    EXPECT_EQ(computed->GetColumnDataType(1), DT_INTEGER);
    EXPECT_EQ(computed->GetColumnDataType(2), DT_STRING);
    // Requested columns decide the types the values are read as.
    const std::vector<TupleRef> typed = All(u"SELECT '2024-01-02 03:04:05', 1, 'not a date'",
                                            {DataEngineTupleSource::MakeColumn(u"a", DT_DATETIME),
                                             DataEngineTupleSource::MakeColumn(u"b", DT_BOOLEAN),
                                             DataEngineTupleSource::MakeColumn(u"c", DT_DATE)});
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0]->GetDataValue(0), DataValue::MakeDatetime(DateTime(2024, 1, 2, 3, 4, 5)));
    EXPECT_EQ(typed[0]->GetDataValue(1), DataValue::MakeBool(true));
    // Text that cannot be read as the requested date becomes a special value of the date type; the
    // query itself does not fail.
    EXPECT_EQ(typed[0]->GetDataValue(2), DataValue::MakeSpecial(7, DT_DATE));
}

TEST_F(DataEngineProtocolTest, ReportsFailuresWithTheirTypes) {
    // Pairs a statement with the type its exception must have. The error has to come from RunQuery
    // itself, since nothing is read from the result.
    struct Case {
        const char16_t* sql;
        DataSourceExceptionType type;
    };
    // clang-format off
    const Case cases[] = {
        {u"SELECT * FROM missing", DataSourceExceptionType::TableNotFound},
        {u"SELEC 1", DataSourceExceptionType::InvalidQuery},
        {u"SELECT 1; DROP TABLE t", DataSourceExceptionType::InvalidQuery},
        {u"SELECT nope FROM sqlite_schema", DataSourceExceptionType::UnknownColumn},
        {u"SELECT NO_SUCH_FUNCTION(1)", DataSourceExceptionType::InvalidQuery},
        {u"", DataSourceExceptionType::InvalidQuery},
    };
    // clang-format on
    for (const Case& c : cases) {
        try {
            m_engine->RunQuery(c.sql, {});
            // Notes the failure and goes on with the next case, where FAIL would leave the test at
            // once.
            ADD_FAILURE() << TString(c.sql).toStdString();
        } catch (const DataSourceException& e) {
            EXPECT_EQ(e.GetType(), c.type)
                << TString(c.sql).toStdString() << ": " << e.GetConcatenatedMessages().toStdString();
        }
    }
    // The requested columns must match the result in number; here one is given for two values.
    EXPECT_THROW(m_engine->RunQuery(u"SELECT 1, 2", {DataEngineTupleSource::MakeColumn(u"a", DT_INTEGER)}),
                 DataSourceException);
    std::vector<MetadataRecord> columns;
    EXPECT_THROW(m_engine->ReadMetadata(QualifiedName(u"missing"), columns), DataSourceException);
    // Two name parts are accepted, as in main.v above, but three are refused.
    EXPECT_THROW(m_engine->CreateTable(QualifiedName(std::vector<TString>{u"a", u"b", u"c"}),
                                       GeneratedTupleSource::MakeSampleColumns()),
                 DataSourceException);
    // The length is given so that the name includes the zero character: n, u, l, zero, n, a, m, e
    // make 8. Such a name has to be refused and not cut short at the zero.
    EXPECT_THROW(m_engine->CreateTable(QualifiedName(TString(u"nul\0name", 8)),
                                       GeneratedTupleSource::MakeSampleColumns()),
                 DataSourceException);
    // A missing table is reported when the inserter is made, before any row is offered.
    EXPECT_THROW(m_engine->MakeDataInserter(QualifiedName(u"missing"),
                                            GeneratedTupleSource::MakeSampleColumns(), nullptr),
                 DataSourceException);
    // A command returns no source and has run.
    EXPECT_EQ(m_engine->RunQuery(u"CREATE TABLE c (x INTEGER)", {}), nullptr);
    // Only c is listed, so the refused CreateTable calls above left no table behind.
    EXPECT_EQ(m_engine->GetTableNames(), std::vector<QualifiedName>{QualifiedName(u"c")});
}

TEST_F(DataEngineProtocolTest, CommitsInBatchesAndRollsBackTheOpenOne) {
    const std::vector<MetadataRecord> columns{DataEngineTupleSource::MakeColumn(u"n", DT_INTEGER)};
    m_engine->CreateTable(QualifiedName(u"b"), columns);
    // Counts through the same database object the sinks write to, which would also see rows not
    // yet committed. A count of 20 therefore shows that the others were really rolled back.
    auto count = [&] { return One(u"SELECT count(*) FROM b").GetInt(); };
    {
        RefCntPtr<DataEngineInserter> sink(
            new DataEngineInserter(m_engine->GetDatabase(), QualifiedName(u"b"), columns));
        // With 10 rows to a transaction, 23 rows are committed after the 10th and the 20th, and
        // rows 21 to 23 are still open when the bad row arrives.
        sink->SetRowsPerTransaction(10);
        for (int i = 0; i < 23; ++i)
            sink->InsertTuple(TupleRef(new Tuple(std::vector<DataValue>{DataValue::MakeInt(i)})));
        // A row with too few values fails; the open batch of three rows goes, the two committed stay.
        EXPECT_THROW(sink->InsertTuple(TupleRef(new Tuple(0))), DataSourceException);
        // The failing insert must end its own transaction, or it would still be open for whoever
        // uses the database next.
        EXPECT_FALSE(m_engine->GetDatabase()->InTransaction());
        EXPECT_EQ(count(), 20);
    }
    {
        RefCntPtr<DataEngineInserter> sink(
            new DataEngineInserter(m_engine->GetDatabase(), QualifiedName(u"b"), columns));
        // The enclosing block matters: the sink has to be destroyed before the rows are counted.
        sink->InsertTuple(TupleRef(new Tuple(std::vector<DataValue>{DataValue::MakeInt(1)})));
        // Released without Commit: nothing of it stays.
    }
    EXPECT_EQ(count(), 20);
    // Inside a caller's transaction the sink neither begins nor commits.
    m_engine->GetDatabase()->BeginTransaction();
    TupleSinkRef sink = m_engine->MakeDataInserter(QualifiedName(u"b"), columns, nullptr);
    sink->InsertTuple(TupleRef(new Tuple(std::vector<DataValue>{DataValue::MakeInt(1)})));
    sink->Commit();
    // Commit on the sink leaves the caller's transaction open, so the caller's rollback can still
    // remove the row and the count stays at 20.
    EXPECT_TRUE(m_engine->GetDatabase()->InTransaction());
    m_engine->GetDatabase()->RollbackTransaction();
    EXPECT_EQ(count(), 20);
}

TEST_F(DataEngineProtocolTest, HasTheUserFunctions) {
    // Pairs an SQL expression with its result. A default DataValue, whose type is DT_UNKNOWN,
    // marks an expression that must raise an error; a null result is written as a special value
    // instead.
    struct Case {
        const char16_t* expression;
        DataValue expected;
    };
    // Text results carry the binary collation. In the cases, rounding goes down or up and not
    // towards zero, so FLOOR(-2.5) is -3, and 1e30 stays real because no 64-bit integer can hold
    // it. Weeks start on Sunday: Tuesday 2024-03-05 is weekday 3 and truncates to 2024-03-03. Day
    // 65 of 2024 is 31 + 29 + 5. The year 1 began on a Monday, so its first week would start
    // before the earliest date, and truncating fails.
    const Collation bin = GetBinaryCollation();
    // clang-format off
    const Case cases[] = {
        {u"REGEXP_MATCH('abc', 'b')", DataValue::MakeInt(1)},
        {u"REGEXP_MATCH('abc', '^b')", DataValue::MakeInt(0)},
        {u"REGEXP_MATCH('\u00c9t\u00e9', '^\\p{Lu}')", DataValue::MakeInt(1)},
        {u"REGEXP_EXTRACT('key=val;', '=(\\w+)')", DataValue::MakeString(u"val", bin)},
        {u"REGEXP_EXTRACT('key=val;', '=\\w+')", DataValue::MakeString(u"=val", bin)},
        {u"REGEXP_EXTRACT('abc', 'x')", DataValue::MakeSpecial(1, DT_STRING)},
        {u"REGEXP_EXTRACT_NTH('a1b2', '([a-z])(\\d)', 2)", DataValue::MakeString(u"1", bin)},
        {u"REGEXP_EXTRACT_NTH('a1b2', '([a-z])(\\d)', 3)", DataValue::MakeSpecial(1, DT_STRING)},
        {u"REGEXP_REPLACE('a.b.c', '\\.', '-')", DataValue::MakeString(u"a-b-c", bin)},
        {u"REGEXP_REPLACE('ab', '(a)(b)', '$2$1')", DataValue::MakeString(u"ba", bin)},
        {u"REGEXP_REPLACE(NULL, 'a', 'b')", DataValue::MakeSpecial(1, DT_STRING)},
        {u"FLOOR(2.7)", DataValue::MakeInt(2)},
        {u"FLOOR(-2.5)", DataValue::MakeInt(-3)},
        {u"FLOOR(5)", DataValue::MakeInt(5)},
        {u"CEILING(2.1)", DataValue::MakeInt(3)},
        {u"CEILING('-2.1')", DataValue::MakeInt(-2)},
        {u"CEILING(1e30)", DataValue::MakeReal(1e30)},
        {u"FLOOR('abc')", DataValue::MakeSpecial(1, DT_STRING)},
        {u"DATEPART('year', '2024-03-05 10:11:12')", DataValue::MakeInt(2024)},
        {u"DATEPART('quarter', '2024-08-05')", DataValue::MakeInt(3)},
        {u"DATEPART('dayofyear', '2024-03-05')", DataValue::MakeInt(65)},
        {u"DATEPART('weekday', '2024-03-05')", DataValue::MakeInt(3)}, // a Tuesday
        {u"DATEPART('week', '2024-01-07')", DataValue::MakeInt(2)},    // the first Sunday after Monday the 1st
        {u"DATEPART('week', '2024-01-06')", DataValue::MakeInt(1)},
        {u"DATEPART('second', '2024-03-05T10:11:12.5')", DataValue::MakeInt(12)},
        {u"DATEPART('fortnight', '2024-03-05')", DataValue::MakeSpecial(1, DT_STRING)},
        {u"DATEPART('year', 'yesterday')", DataValue::MakeSpecial(1, DT_STRING)},
        {u"DATETRUNC('quarter', '2024-08-05 10:11:12')", DataValue::MakeString(u"2024-07-01 00:00:00", bin)},
        {u"DATETRUNC('week', '2024-03-05')", DataValue::MakeString(u"2024-03-03 00:00:00", bin)},
        {u"DATETRUNC('minute', '2024-03-05 10:11:12.75')", DataValue::MakeString(u"2024-03-05 10:11:00", bin)},
        {u"DATETRUNC('week', '0001-01-01')", DataValue()},
        {u"DATENAME('month', '2024-03-05')", DataValue::MakeString(u"March", bin)},
        {u"DATENAME('weekday', '2024-03-05')", DataValue::MakeString(u"Tuesday", bin)},
        {u"DATENAME('day', '2024-03-05')", DataValue::MakeString(u"5", bin)},
    };
    // clang-format on
    for (const Case& c : cases) {
        const TString sql = u"SELECT " + TString(c.expression);
        // Tells the cases that must fail from the rest. They need their own branch because One
        // would let the exception out before any comparison.
        if (c.expected.GetType() == DT_UNKNOWN) {
            EXPECT_THROW(One(sql), DataSourceException) << sql.toStdString();
            continue;
        }
        EXPECT_EQ(One(sql), c.expected) << sql.toStdString();
    }
    // A pattern that does not compile is an error, unlike one that merely finds no match and gives
    // 0.
    EXPECT_THROW(One(u"SELECT REGEXP_MATCH('a', '(')"), DataSourceException);
}

TEST(DataEngineDatabase, OpensOnlyRealDatabaseFiles) {
    TempDir dir("dataengine");
    const TString created = TString::fromUtf8((dir / "new.sqlite").string());
    {
        // The inner block closes the database before the file's mode is looked at and the file is
        // opened again.
        DataEngineDatabaseRef db = DataEngineDatabase::Open(created, DataEngineDatabase::OpenMode::Create);
        db->Execute(u"CREATE TABLE x (a INTEGER)");
    }
    struct stat st {};
    ASSERT_EQ(::stat(created.toStdString().c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. Only the owner may read and
    // write; SQLite's usual mode would let others read the data.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(DataEngineDatabase::Open(created, DataEngineDatabase::OpenMode::ReadOnly)
                    ->TableExists(QualifiedName(u"x")));
    // Opening read-only is known to work from the check before, so the exception must come from
    // the INSERT.
    EXPECT_THROW(DataEngineDatabase::Open(created, DataEngineDatabase::OpenMode::ReadOnly)
                     ->Execute(u"INSERT INTO x VALUES (1)"),
                 DataSourceException);

    const TString missing = TString::fromUtf8((dir / "missing.sqlite").string());
    // ReadWrite needs an existing file; of the modes used here, Create is the one that makes a new
    // one.
    EXPECT_THROW(DataEngineDatabase::Open(missing, DataEngineDatabase::OpenMode::ReadWrite),
                 DataSourceException);
    // The file is longer than a SQLite header but does not start with one. SQLite itself may not
    // notice until the first access, so Open has to look at the content to report UnableToConnect
    // here.
    const std::filesystem::path junk = dir.WriteFile("junk.sqlite", std::string(4096, 'x'));
    try {
        DataEngineDatabase::Open(TString::fromUtf8(junk.string()), DataEngineDatabase::OpenMode::ReadWrite);
        ADD_FAILURE();
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnableToConnect);
    }
    EXPECT_THROW(DataEngineDatabase::Open(u"", DataEngineDatabase::OpenMode::Create), DataSourceException);
}

TEST(DataEngineDatabase, ANameIsAlwaysAFile) {
    TempDir dir("dataengine");
    // The names below are relative, so they land in the working directory. That is shared by the
    // whole process and must be put back before the test ends.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    {
        // "file:" names and ":memory:" are no URIs or in-memory databases here.
        DataEngineDatabase::Open(u"file:x.db?mode=memory", DataEngineDatabase::OpenMode::Create)
            ->Execute(u"CREATE TABLE a (b)");
        DataEngineDatabase::Open(u":memory:", DataEngineDatabase::OpenMode::Create)
            ->Execute(u"CREATE TABLE a (b)");
    }
    // The whole name is the file name, question mark and all. EXPECT is used so that a failed
    // check still reaches the line that restores the directory.
    EXPECT_TRUE(std::filesystem::exists(dir / "file:x.db?mode=memory"));
    EXPECT_TRUE(std::filesystem::exists(dir / ":memory:"));
    std::filesystem::current_path(old);
}

TEST(DataEngineDatabase, QuotesEveryName) {
    // A quote inside a name is doubled and the whole is wrapped in quotes, so the name cannot end
    // early.
    EXPECT_EQ(DataEngineDatabase::QuoteIdentifier(u"a\"b"), u"\"a\"\"b\"");
    EXPECT_EQ(DataEngineDatabase::QuoteIdentifier(u""), u"\"\"");
    // Each part is quoted by itself and the dot stays outside; quoting the joined name would make
    // it one identifier that contains a dot.
    EXPECT_EQ(DataEngineDatabase::QuoteTableName(QualifiedName(u"temp", u"t\"")), u"\"temp\".\"t\"\"\"");
    EXPECT_THROW(DataEngineDatabase::QuoteTableName(QualifiedName()), DataSourceException);
    // Declared types are matched regardless of case, and a length or precision in parentheses does
    // not disturb the match.
    EXPECT_EQ(DataEngineDatabase::DataTypeFromDeclaredType(u"VARCHAR(20)"), DT_STRING);
    EXPECT_EQ(DataEngineDatabase::DataTypeFromDeclaredType(u"bigint"), DT_INTEGER);
    EXPECT_EQ(DataEngineDatabase::DataTypeFromDeclaredType(u"NUMERIC(10,2)"), DT_REAL);
    EXPECT_EQ(DataEngineDatabase::DataTypeFromDeclaredType(u"timestamp with time zone"), DT_DATETIME);
    // Every type must survive being written as a declaration and read back, DT_UNKNOWN included,
    // so a new type needs both directions of the mapping.
    for (DataType t : {DT_INTEGER, DT_REAL, DT_STRING, DT_DATETIME, DT_BOOLEAN, DT_DATE, DT_UNKNOWN})
        EXPECT_EQ(DataEngineDatabase::DataTypeFromDeclaredType(DataEngineDatabase::DeclaredTypeName(t)), t);
}

} // namespace
