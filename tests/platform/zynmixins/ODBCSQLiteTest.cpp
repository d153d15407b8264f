// The ODBC layer against a real driver that needs no server: SQLite ODBC on a temporary file.
#include "platform/zyncore/testing/DataValuePrinter.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zynmixins/ODBCConnection.h"
#include "platform/zynmixins/ODBCDataInserter.h"
#include "platform/zynmixins/ODBCDrivers.h"
#include "platform/zynmixins/ODBCResultReader.h"
#include "platform/zynmixins/ODBCStatement.h"
#include "platform/zynmixins/ODBCTupleSource.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own database file
// and can create its tables without clearing anything up. The directory is declared before the
// connection because members are destroyed in reverse order: the connection goes first, and the
// file it has open can then be removed.
class ODBCSQLiteTest : public testing::Test {
protected:
    void SetUp() override {
        m_connection.Connect(u"DRIVER={SQLite3};Database=" + TString::fromUtf8((m_dir / "t.db").string()));
    }
    // The statement is local, so its handle is gone before the next call uses the shared
    // connection. A failing statement throws out of here and ends the test.
    void Exec(const TString& sql) {
        ODBCStatement s(m_connection);
        s.ExecDirect(sql);
    }
    // Copies the whole result into memory through the block reader. The rows-per-block figure is
    // optional and is taken before the first fetch, so it is set even for an empty result. One row
    // buffer is reused for all fetches, and push_back copies it.
    std::vector<std::vector<DataValue>> ReadAll(const TString& sql, std::size_t blockBytes = 1 << 16,
                                                SQLULEN* rowsPerBlock = nullptr) {
        ODBCStatement s(m_connection);
        s.ExecDirect(sql);
        ODBCResultReader reader(s, blockBytes);
        if (rowsPerBlock)
            *rowsPerBlock = reader.RowsPerBlock();
        std::vector<std::vector<DataValue>> rows;
        std::vector<DataValue> row;
        while (reader.NextRow(row))
            rows.push_back(row);
        return rows;
    }

    TempDir m_dir{"zyn-sqliteodbc"};
    ODBCConnection m_connection;
};

TEST_F(ODBCSQLiteTest, ReadsTypedValuesAndNulls) {
    Exec(u"CREATE TABLE t (i INTEGER, r DOUBLE, s VARCHAR(20), d DATE, ts TIMESTAMP)");
    // The text holds one character that takes two bytes in UTF-8 and one that takes three, so a
    // wrong length or encoding between UTF-16 and the driver shows up in the comparison.
    Exec(u"INSERT INTO t VALUES (42, 2.5, 'h\u00e9llo \u6f22', '2024-02-29', '2024-02-29 13:14:15')");
    Exec(u"INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL)");
    // SQLite evaluates "i IS NULL" to 0 or 1, which puts the filled row first and the NULL row
    // second.
    const auto rows = ReadAll(u"SELECT i, r, s, d, ts FROM t ORDER BY i IS NULL");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], DataValue::MakeInt(42));
    EXPECT_EQ(rows[0][1], DataValue::MakeReal(2.5));
    EXPECT_EQ(rows[0][2], DataValue::MakeString(u"h\u00e9llo \u6f22"));
    EXPECT_EQ(rows[0][3], DataValue::MakeDate(DateTime(2024, 2, 29)));
    EXPECT_EQ(rows[0][4], DataValue::MakeDatetime(DateTime(2024, 2, 29, 13, 14, 15)));
    for (const DataValue& v : rows[1])
        EXPECT_TRUE(v.IsNull());
}

TEST_F(ODBCSQLiteTest, StreamsManyRowsInBlocks) {
    Exec(u"CREATE TABLE n (i INTEGER, s VARCHAR(10))");
    // The recursion starts at 1 and adds a row while x is below 10000, so x runs from 1 to 10000
    // in a single statement.
    Exec(u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 10000) "
         u"INSERT INTO n SELECT x, 'v' || x FROM c");
    SQLULEN perBlock = 0;
    // Asks for blocks of 16384 bytes instead of the default 65536. The check on perBlock makes
    // sure that rows really arrive several at a time, since the values alone would also match with
    // row-by-row fetching.
    const auto rows = ReadAll(u"SELECT i, s FROM n ORDER BY i", 1 << 14, &perBlock);
    EXPECT_GT(perBlock, 1u);
    ASSERT_EQ(rows.size(), 10000u);
    // ORDER BY i ties index k to the value k + 1, so a row lost, repeated or swapped at a block
    // boundary fails here. ASSERT stops at the first mismatch instead of reporting thousands.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        ASSERT_EQ(rows[k][0].GetInt(), static_cast<std::int64_t>(k + 1));
        ASSERT_EQ(rows[k][1].GetString(), TString(u"v") + TString::number(static_cast<long long>(k + 1)));
    }
}

TEST_F(ODBCSQLiteTest, LongTextColumnsArriveWhole) {
    Exec(u"CREATE TABLE l (id INTEGER, body TEXT)");
    // 30000 characters, 60000 bytes in UTF-16, with a repeating alphabet: a lost piece changes the
    // length and a misplaced one disturbs the letter sequence.
    TString big;
    for (int k = 0; k < 30000; ++k)
        big += static_cast<char16_t>(u'a' + k % 26);
    Exec(u"INSERT INTO l VALUES (1, '" + big + u"')");
    Exec(u"INSERT INTO l VALUES (2, NULL)");
    const auto rows = ReadAll(u"SELECT id, body FROM l ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].GetString(), big);
    EXPECT_TRUE(rows[1][1].IsNull());
}

TEST_F(ODBCSQLiteTest, BadSqlIsAnInvalidQueryCarryingItsText) {
    ODBCStatement s(m_connection);
    try {
        s.ExecDirect(u"SELEC nonsense");
        // FAIL records the failure and returns from the test, so the handler below sees nothing
        // but exceptions from ExecDirect.
        FAIL() << "no exception";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetQueryString(), TString(u"SELEC nonsense"));
        EXPECT_GE(e.GetMessages().size(), 2u);
    }
}

// The order must match the placeholders of the INSERT statements and the order of values in
// MakeRow, because values are bound by position.
MetadataRecordList InsertColumns() {
    return {MetadataRecord(MetadataRecord::MC_COLUMN, u"i", 0, DT_INTEGER),
            MetadataRecord(MetadataRecord::MC_COLUMN, u"r", 0, DT_REAL),
            MetadataRecord(MetadataRecord::MC_COLUMN, u"s", 0, DT_STRING),
            MetadataRecord(MetadataRecord::MC_COLUMN, u"d", 0, DT_DATE),
            MetadataRecord(MetadataRecord::MC_COLUMN, u"ts", 0, DT_DATETIME)};
}

// The row depends on k alone, so the reading test can rebuild the expected row instead of storing
// it. Multiples of 7 carry NULLs that still have a type in all columns but the first, which mixes
// NULL and filled values within one parameter array.
TupleRef MakeRow(int k) {
    if (k % 7 == 0)
        return MakeRefCnt<Tuple>(std::vector<DataValue>{
            DataValue::MakeInt(k), DataValue(DataValue::SV_NULL, DT_REAL),
            DataValue(DataValue::SV_NULL, DT_STRING), DataValue(DataValue::SV_NULL, DT_DATE),
            DataValue(DataValue::SV_NULL, DT_DATETIME)});
    // For k = 8 this gives 2.0, eight accented letters followed by x;'8, the date 2008-09-09 and
    // the time 08:08:08. The day stays within 1 to 28 and is valid in any month. The quote and
    // semicolon would break the statement if values were pasted into the SQL text.
    return MakeRefCnt<Tuple>(
        std::vector<DataValue>{DataValue::MakeInt(k), DataValue::MakeReal(k / 4.0),
                               DataValue::MakeString(TString(static_cast<std::size_t>(k % 13), u'\u00e9') +
                                                     u"x;'" + TString::number(k)),
                               DataValue::MakeDate(DateTime(2000 + k % 30, 1 + k % 12, 1 + k % 28)),
                               DataValue::MakeDatetime(DateTime(2020, 5, 17, k % 24, k % 60, k % 60))});
}

TEST_F(ODBCSQLiteTest, InsertsManyRowsThroughParameterArraysAndReadsThemBack) {
    Exec(u"CREATE TABLE ins (i INTEGER, r DOUBLE, s VARCHAR(100), d DATE, ts TIMESTAMP)");
    {
        // 1050 rows are no multiple of the 100 passed here, so the rows left over at the end must
        // be written by Commit too. The sink goes out of scope before the table is read.
        TupleSinkRef sink = MakeRefCnt<ODBCDataInserter>(
            m_connection, u"INSERT INTO ins VALUES (?, ?, ?, ?, ?)", InsertColumns(), 100);
        for (int k = 1; k <= 1050; ++k)
            sink->InsertTuple(MakeRow(k));
        sink->Commit();
    }
    // The query is executed before the statement is moved into the tuple source, which owns it
    // from then on.
    auto statement = std::make_unique<ODBCStatement>(m_connection);
    statement->ExecDirect(u"SELECT i, r, s, d, ts FROM ins ORDER BY i");
    TupleSourceRef source = MakeRefCnt<ODBCTupleSource>(std::move(statement), 1 << 12);
    ASSERT_EQ(source->GetColumnCount(), 5u);
    EXPECT_EQ(source->GetColumnDataType(0), DT_INTEGER);
    EXPECT_EQ(source->GetColumnKey(2), TString(u"s"));
    int k = 0;
    while (source->HasMoreTuples()) {
        TupleRef t = source->NextTuple();
        ++k;
        const TupleRef expected = MakeRow(k);
        for (std::size_t c = 0; c < 5; ++c)
            ASSERT_EQ(t->GetDataValue(c), expected->GetDataValue(c)) << "row " << k << " column " << c;
    }
    // The loop compares just the rows that arrive, so a result that ends early is caught here.
    EXPECT_EQ(k, 1050);
}

TEST_F(ODBCSQLiteTest, InsertWithoutCommitLeavesNothing) {
    Exec(u"CREATE TABLE gone (i INTEGER, r DOUBLE, s VARCHAR(100), d DATE, ts TIMESTAMP)");
    {
        // 25 rows against a size of 10 means that the sink is dropped with more than one array's
        // worth inserted and no Commit; the table must still be empty.
        ODBCDataInserter sink(m_connection, u"INSERT INTO gone VALUES (?, ?, ?, ?, ?)", InsertColumns(), 10);
        for (int k = 1; k <= 25; ++k)
            sink.InsertTuple(MakeRow(k));
    }
    EXPECT_TRUE(ReadAll(u"SELECT * FROM gone").empty());
}

TEST(PrivateOdbcEnvironment, TestsSeeOnlyTheDriversOfTheBuildTree) {
    // Sets are compared for equality, so an additional driver installed on the machine fails the
    // test just as a missing one does.
    EXPECT_EQ(ODBCDrivers::EnumerateDrivers(ODBCDrivers::kBitness64),
              (std::set<TString>{u"MariaDB Unicode", u"PostgreSQL Unicode", u"SQLite3", u"Zyn Scripted ODBC"}));
}

TEST(ODBCConnectionRefusal, DsnAndPathDriversNeverReachTheDriverManager) {
    LogCapture log;
    ODBCConnection c;
    try {
        c.Connect(u"DRIVER=/tmp/evil.so;DSN=whatever;SAVEFILE=/tmp/saved.dsn");
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        // with nothing left the driver manager finds no driver: IM002
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::DriverCannotConnect);
    }
    // The log names the refused keywords, but the value given for the driver must not appear in
    // it.
    EXPECT_TRUE(log.Contains(u"\"DRIVER\""));
    EXPECT_TRUE(log.Contains(u"\"DSN\""));
    EXPECT_TRUE(log.Contains(u"\"SAVEFILE\""));
    EXPECT_FALSE(log.Contains(u"/tmp/evil.so"));
}

TEST(ODBCConnectionRefusal, DriverThatCannotLoadIsTypeSeven) {
    // The driver name resolves through this private odbcinst.ini, found by way of ODBCSYSINI, but
    // its library does not exist. The failure thus comes from loading the driver rather than from
    // looking it up, and must give the same exception type.
    TempDir dir("zyn-broken-driver");
    dir.WriteFile("odbcinst.ini", "[Broken Driver]\nDriver=/nonexistent/broken-driver.so\n");
    ScopedEnv env("ODBCSYSINI", dir.Path().string());
    ODBCConnection c;
    try {
        c.Connect(u"DRIVER={Broken Driver}");
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::DriverCannotConnect)
            << e.GetConcatenatedMessages().toStdString();
    }
}

} // namespace
