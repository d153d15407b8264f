#include "connectors/conformance/ConformanceTest.h"

#include "platform/zyncore/testing/DataValuePrinter.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zynmixins/ODBCDataInserter.h"
#include "platform/zynmixins/ODBCResultReader.h"
#include "platform/zynmixins/ODBCStatement.h"
#include "platform/zynmixins/ODBCTupleSource.h"

#include <cmath>
#include <unistd.h>

void ConformanceTest::SetUp() {
    std::string skipReason;
    m_connectString = Backend().ConnectString(skipReason);
    if (m_connectString.empty())
        GTEST_SKIP() << skipReason;
    m_connection = std::make_unique<ODBCConnection>();
    m_connection->Connect(m_connectString);
}

void ConformanceTest::TearDown() {
    if (!m_connection)
        return;
    // a test that broke its own session still leaves no table behind
    if (m_connection->IsDead()) {
        m_connection = std::make_unique<ODBCConnection>();
        m_connection->Connect(m_connectString);
    }
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it) {
        try {
            Exec(u"DROP TABLE " + *it);
        } catch (const DataSourceException&) {
            // the test may have dropped it, or never got as far as creating it
        }
    }
}

TString ConformanceTest::TableName(const char* stem) {
    TString name = TString::Format(u"zc_%s_%d", TString::fromUtf8(stem), static_cast<int>(::getpid()));
    m_tables.push_back(name);
    return name;
}

void ConformanceTest::Exec(const TString& sql) {
    ODBCStatement s(*m_connection);
    s.ExecDirect(sql);
}

std::vector<std::vector<DataValue>> ConformanceTest::Query(const TString& sql) {
    auto statement = std::make_unique<ODBCStatement>(*m_connection);
    statement->ExecDirect(sql);
    TupleSourceRef source = MakeRefCnt<ODBCTupleSource>(std::move(statement));
    std::vector<std::vector<DataValue>> rows;
    while (source->HasMoreTuples())
        rows.push_back(source->NextTuple()->GetDataValues());
    return rows;
}

namespace {

using C = ConformanceBackend::Column;

TEST_P(ConformanceTest, ConnectsAndReportsVersions) {
    EXPECT_GT(Connection().GetServerVersion(), VersionNumber(0, 0, 0));
    EXPECT_GT(Connection().GetDriverVersion(), VersionNumber(0, 0, 0));
    EXPECT_FALSE(Connection().GetInfoString(SQL_DBMS_NAME).empty());
    EXPECT_FALSE(Connection().IsDead());
}

TEST_P(ConformanceTest, ReadsEveryTypeWithNulls) {
    const TString t = TableName("types");
    const ConformanceBackend& b = Backend();
    Exec(u"CREATE TABLE " + t + u" (k " + b.TypeName(C::Int) + u", i " + b.TypeName(C::Int) + u", bi " +
         b.TypeName(C::BigInt) + u", r " + b.TypeName(C::Double) + u", n " + b.TypeName(C::Decimal) +
         u", s " + b.TypeName(C::VarChar) + u", tx " + b.TypeName(C::Text) + u", d " + b.TypeName(C::Date) +
         u", ts " + b.TypeName(C::Timestamp) + u", f " + b.TypeName(C::Bool) + u")");
    Exec(u"INSERT INTO " + t + u" VALUES (1, -7, 9007199254740993, 2.5, 12.34, 'h\u00e9llo \u6f22;''q''', " +
         u"'long " + TString(3000, u'x') + u"', " + b.DateLiteral(u"2024-02-29") + u", " +
         b.TimestampLiteral(u"2024-02-29 13:14:15") + u", " + b.BoolLiteral(true) + u")");
    Exec(u"INSERT INTO " + t + u" VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");

    auto statement = std::make_unique<ODBCStatement>(Connection());
    statement->ExecDirect(u"SELECT i, bi, r, n, s, tx, d, ts, f FROM " + t + u" ORDER BY k");
    TupleSourceRef source = MakeRefCnt<ODBCTupleSource>(std::move(statement));
    const std::vector<DataType> types = {DT_INTEGER,
                                         DT_INTEGER,
                                         DT_REAL,
                                         b.DecimalColumnType(),
                                         DT_STRING,
                                         DT_STRING,
                                         b.DateColumnType(),
                                         b.TimestampColumnType(),
                                         b.BoolColumnType()};
    ASSERT_EQ(source->GetColumnCount(), types.size());
    for (std::size_t c = 0; c < types.size(); ++c)
        EXPECT_EQ(source->GetColumnDataType(c), types[c]) << "column " << c;

    ASSERT_TRUE(source->HasMoreTuples());
    const TupleRef row = source->NextTuple();
    EXPECT_EQ(row->GetDataValue(0).GetInt(), -7);
    EXPECT_EQ(row->GetDataValue(1).GetInt(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(row->GetDataValue(2).GetReal(), 2.5);
    EXPECT_NEAR(row->GetDataValue(3).GetReal(), 12.34, 1e-9);
    EXPECT_EQ(row->GetDataValue(4).GetString(), TString(u"h\u00e9llo \u6f22;'q'"));
    EXPECT_EQ(row->GetDataValue(5).GetString(), u"long " + TString(3000, u'x'));
    if (b.DateColumnType() == DT_DATE) {
        EXPECT_EQ(row->GetDataValue(6), DataValue::MakeDate(DateTime(2024, 2, 29)));
    }
    if (b.TimestampColumnType() == DT_DATETIME) {
        EXPECT_EQ(row->GetDataValue(7), DataValue::MakeDatetime(DateTime(2024, 2, 29, 13, 14, 15)));
    }
    EXPECT_TRUE(row->GetDataValue(8).GetBool());

    ASSERT_TRUE(source->HasMoreTuples());
    const TupleRef nulls = source->NextTuple();
    for (std::size_t c = 0; c < types.size(); ++c)
        EXPECT_TRUE(nulls->GetDataValue(c).IsNull()) << "column " << c;
    EXPECT_FALSE(source->HasMoreTuples());
}

TEST_P(ConformanceTest, StreamsALargeResultInBlocks) {
    constexpr int kRows = 200000;
    ODBCStatement s(Connection());
    s.ExecDirect(Backend().SeriesSelect(kRows));
    ODBCResultReader reader(s, 1 << 16);
    EXPECT_GT(reader.RowsPerBlock(), 1u);
    std::vector<DataValue> row;
    long long count = 0, sum = 0;
    while (reader.NextRow(row)) {
        ++count;
        sum += row[0].GetInt();
    }
    EXPECT_EQ(count, kRows);
    EXPECT_EQ(sum, static_cast<long long>(kRows) * (kRows + 1) / 2);
}

TEST_P(ConformanceTest, InsertsManyRowsWithParameterArrays) {
    const TString t = TableName("insert");
    const ConformanceBackend& b = Backend();
    Exec(u"CREATE TABLE " + t + u" (i " + b.TypeName(C::BigInt) + u", r " + b.TypeName(C::Double) + u", s " +
         b.TypeName(C::VarChar) + u", ts " + b.TypeName(C::Timestamp) + u")");
    const MetadataRecordList columns = {MetadataRecord(MetadataRecord::MC_COLUMN, u"i", 0, DT_INTEGER),
                                        MetadataRecord(MetadataRecord::MC_COLUMN, u"r", 0, DT_REAL),
                                        MetadataRecord(MetadataRecord::MC_COLUMN, u"s", 0, DT_STRING),
                                        MetadataRecord(MetadataRecord::MC_COLUMN, u"ts", 0, DT_DATETIME)};
    constexpr int kRows = 5000;
    {
        TupleSinkRef sink = MakeRefCnt<ODBCDataInserter>(
            Connection(), u"INSERT INTO " + t + u" VALUES (?, ?, ?, ?)", columns, 700);
        for (int k = 1; k <= kRows; ++k)
            sink->InsertTuple(MakeRefCnt<Tuple>(std::vector<DataValue>{
                DataValue::MakeInt(k),
                k % 10 == 0 ? DataValue(DataValue::SV_NULL, DT_REAL) : DataValue::MakeReal(k / 2.0),
                DataValue::MakeString(u"r\u00e9;" + TString::number(k)),
                DataValue::MakeDatetime(DateTime(2021, 3, 1 + k % 28, k % 24, k % 60, 0))}));
        sink->Commit();
    }
    const auto rows = Query(u"SELECT i, r, s FROM " + t + u" ORDER BY i");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows));
    for (int k = 1; k <= kRows; k += 997) {
        const auto& r = rows[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(r[0].GetInt(), k);
        if (k % 10 == 0)
            EXPECT_TRUE(r[1].IsNull());
        else
            EXPECT_DOUBLE_EQ(r[1].GetReal(), k / 2.0);
        EXPECT_EQ(r[2].GetString(), u"r\u00e9;" + TString::number(k));
    }
}

TEST_P(ConformanceTest, ReadsTheCatalogue) {
    const TString parent = TableName("parent");
    const TString child = TableName("child");
    const ConformanceBackend& b = Backend();
    // dropped in reverse order: the child first
    Exec(u"CREATE TABLE " + parent + u" (id " + b.TypeName(C::Int) + u" PRIMARY KEY, name " +
         b.TypeName(C::VarChar) + u")");
    Exec(u"CREATE TABLE " + child + u" (id " + b.TypeName(C::Int) + u" PRIMARY KEY, parent_id " +
         b.TypeName(C::Int) + u" REFERENCES " + parent + u"(id), note " + b.TypeName(C::VarChar) + u")");
    Exec(u"CREATE INDEX " + child + u"_note ON " + child + u" (note)");

    auto read = [&](auto call) {
        auto s = std::make_unique<ODBCStatement>(Connection());
        call(*s);
        ODBCResultReader reader(*s);
        std::vector<std::vector<DataValue>> rows;
        std::vector<DataValue> row;
        while (reader.NextRow(row))
            rows.push_back(row);
        return rows;
    };
    const auto schema = b.CatalogSchema();
    const auto tables = read([&](ODBCStatement& s) { s.Tables(std::nullopt, schema, child, std::nullopt); });
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0][2].GetString(), child);

    const auto columns =
        read([&](ODBCStatement& s) { s.Columns(std::nullopt, schema, child, std::nullopt); });
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0][3].GetString(), TString(u"id"));
    EXPECT_EQ(columns[1][3].GetString(), TString(u"parent_id"));
    EXPECT_EQ(columns[2][3].GetString(), TString(u"note"));

    const auto keys = read([&](ODBCStatement& s) { s.PrimaryKeys(std::nullopt, schema, child); });
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0][3].GetString(), TString(u"id"));

    if (!b.HasForeignKeyCatalog())
        GTEST_SKIP() << "the driver reports no foreign keys or statistics";
    const auto fks = read([&](ODBCStatement& s) {
        s.ForeignKeys(std::nullopt, std::nullopt, std::nullopt, std::nullopt, schema, child);
    });
    ASSERT_EQ(fks.size(), 1u);
    EXPECT_EQ(fks[0][2].GetString(), parent);
    EXPECT_EQ(fks[0][7].GetString(), TString(u"parent_id"));

    const auto stats = read([&](ODBCStatement& s) { s.Statistics(std::nullopt, schema, child, false); });
    bool noteIndexed = false;
    for (const auto& r : stats)
        noteIndexed = noteIndexed || r[8].GetString() == TString(u"note");
    EXPECT_TRUE(noteIndexed);
}

TEST_P(ConformanceTest, BadSqlIsTypedAndCarriesItsText) {
    ODBCStatement s(Connection());
    try {
        s.ExecDirect(u"SELEC 1 FROMM nowhere");
        FAIL() << "no error";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), Backend().BadSqlType()) << e.GetConcatenatedMessages().toStdString();
        EXPECT_EQ(e.GetQueryString(), TString(u"SELEC 1 FROMM nowhere"));
    }
    // the session survives a failed statement
    EXPECT_EQ(Query(u"SELECT 1")[0][0].GetInt(), 1);
}

TEST_P(ConformanceTest, WrongPasswordIsTyped) {
    if (!Backend().HasLogin())
        GTEST_SKIP() << "the database has no logins";
    ODBCConnection c;
    try {
        c.Connect(Backend().WrongPasswordConnectString());
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), Backend().WrongPasswordType()) << e.GetConcatenatedMessages().toStdString();
    }
}

TEST_P(ConformanceTest, UnknownHostCannotConnect) {
    if (!Backend().HasLogin())
        GTEST_SKIP() << "the database has no server";
    ODBCConnection c;
    try {
        c.Connect(Backend().UnknownHostConnectString(), 10);
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnableToConnect)
            << e.GetConcatenatedMessages().toStdString();
    }
}

TEST_P(ConformanceTest, LostConnectionIsTyped) {
    const TString idSql = Backend().SessionIdSql();
    if (idSql.empty())
        GTEST_SKIP() << "the database has no connection to lose";
    const TString id = Query(idSql)[0][0].GetString();
    ODBCConnection killer;
    killer.Connect(m_connectString);
    ODBCStatement(killer).ExecDirect(Backend().KillSessionSql(id));
    try {
        Query(u"SELECT 1");
        FAIL() << "the session survived";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::ConnectionLost)
            << e.GetConcatenatedMessages().toStdString();
    }
}

} // namespace
