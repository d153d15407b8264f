/*
 * Holds the test bodies that every backend executable runs, and the fixture beneath them. SetUp
 * asks the backend for a connect string and opens the protocol; a test then creates tables under
 * names from TableName, fills them through Exec and reads them back through Query or the protocol.
 * TableName also records each name, and TearDown drops the recorded tables, reconnecting first if
 * the session is dead. Differences between databases enter only through the backend's snippets,
 * expected types and flags.
 */
#include "connectors/conformance/ConformanceTest.h"

#include "platform/zyncore/testing/DataValuePrinter.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zynmixins/ODBCResultReader.h"
#include "platform/zynmixins/ODBCStatement.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {

// The SQL protocol base over a connect string the backend wrote.
class BackendProtocol : public SQLODBCProtocol {
public:
    // The base class expects attributes and a function that turns them into connect-string parts,
    // so the finished string travels as a single attribute and Build unpacks it.
    explicit BackendProtocol(const TString& connectString)
        : SQLODBCProtocol(
              {
                  {kConnectStringAttr, connectString}
    },
              &Build) {}

private:
    static constexpr const char16_t* kConnectStringAttr = u"conformance-connect-string";
    static void Build(ConnectionAttributes& attrs, std::vector<TString>& parts) {
        // Copied before the erase below, which would destroy the value. After Build the attributes
        // no longer hold the private key.
        parts.push_back(attrs[kConnectStringAttr]);
        attrs.erase(kConnectStringAttr);
    }
};

} // namespace

// Opening the connection is part of constructing the protocol: the tests for a refused password
// and an unknown host expect the exception from this call.
RefCntPtr<ODBCProtocol> ConformanceTest::Connect(const TString& connectString) {
    return MakeRefCnt<BackendProtocol>(connectString);
}

void ConformanceTest::SetUp() {
    std::string skipReason;
    m_connectString = Backend().ConnectString(skipReason);
    // A skip here leaves m_protocol null, and the test body is not run.
    if (m_connectString.empty())
        GTEST_SKIP() << skipReason;
    m_protocol = Connect(m_connectString);
}

void ConformanceTest::TearDown() {
    // GoogleTest calls TearDown even after SetUp has skipped, so a missing protocol is a normal
    // case.
    if (!m_protocol)
        return;
    // a test that broke its own session still leaves no table behind
    if (Connection().IsDead())
        m_protocol = Connect(m_connectString);
    // Reverse order of naming: a table that refers to an earlier one by a foreign key is dropped
    // before it.
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it) {
        try {
            // The try is inside the loop, so one table that cannot be dropped does not keep the
            // others from being tried.
            Exec(u"DROP TABLE " + *it);
        } catch (const DataSourceException&) {
            // the test may have dropped it, or never got as far as creating it
        }
    }
}

TString ConformanceTest::TableName(const char* stem) {
    // The process id keeps runs in parallel on one server apart: stem "types" in process 4711
    // gives zc_types_4711. Within a test each stem may be used only once, or the names collide.
    TString name = TString::Format(u"zc_%s_%d", TString::fromUtf8(stem), static_cast<int>(::getpid()));
    // Recorded before the table exists, so that it is also cleaned up when a later step of the
    // test fails.
    m_tables.push_back(name);
    return name;
}

void ConformanceTest::Exec(const TString& sql) {
    m_protocol->ExecuteSQLImmediate(sql);
}

// Collects the whole result in memory, which suits small results; the streaming test reads its
// tuples one by one instead.
std::vector<std::vector<DataValue>> ConformanceTest::Query(const TString& sql) {
    TupleSourceRef source = m_protocol->RunQuery(SQLQuery(sql, false), {});
    std::vector<std::vector<DataValue>> rows;
    while (source->HasMoreTuples())
        rows.push_back(source->NextTuple()->GetDataValues());
    return rows;
}

namespace {

using C = ConformanceBackend::Column;

TEST_P(ConformanceTest, ConnectsAndReportsVersions) {
    // Comparing with 0.0.0 demands that the text parses into at least one part above zero, without
    // tying the suite to a certain version.
    EXPECT_GT(VersionNumber(Protocol().GetServerVersionString(), u'.', u' ', 0), VersionNumber(0, 0, 0));
    EXPECT_GT(VersionNumber(Protocol().GetDriverVersionString(), u'.', u' ', 0), VersionNumber(0, 0, 0));
    EXPECT_FALSE(Protocol().GetDBMSName().empty());
    EXPECT_FALSE(Connection().IsDead());
}

TEST_P(ConformanceTest, ReadsEveryTypeWithNulls) {
    const TString t = TableName("types");
    const ConformanceBackend& b = Backend();
    Exec(u"CREATE TABLE " + t + u" (k " + b.TypeName(C::Int) + u", i " + b.TypeName(C::Int) + u", bi " +
         b.TypeName(C::BigInt) + u", r " + b.TypeName(C::Double) + u", n " + b.TypeName(C::Decimal) +
         u", s " + b.TypeName(C::VarChar) + u", tx " + b.TypeName(C::Text) + u", d " + b.TypeName(C::Date) +
         u", ts " + b.TypeName(C::Timestamp) + u", f " + b.TypeName(C::Bool) + u")");
    // The values are picked to expose losses: 9007199254740993 is 2^53 + 1, which a double would
    // round to ...992; the short text mixes accents, a Chinese character, a semicolon and doubled
    // quotes; the long one has 3005 characters; the date is a leap day.
    Exec(u"INSERT INTO " + t + u" VALUES (1, -7, 9007199254740993, 2.5, 12.34, 'h\u00e9llo \u6f22;''q''', " +
         u"'long " + TString(3000, u'x') + u"', " + b.DateLiteral(u"2024-02-29") + u", " +
         b.TimestampLiteral(u"2024-02-29 13:14:15") + u", " + b.BoolLiteral(true) + u")");
    Exec(u"INSERT INTO " + t + u" VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");

    // Sorting by k, which is not selected, guarantees that the row of values comes first and the
    // row of nulls second.
    TupleSourceRef source = Protocol().RunQuery(
        SQLQuery(u"SELECT i, bi, r, n, s, tx, d, ts, f FROM " + t + u" ORDER BY k", false), {});
    // Listed in the order of the SELECT. Four of the entries come from the backend, as drivers
    // differ in how they report decimals, dates, timestamps and booleans.
    const std::vector<DataType> types = {DT_INTEGER,
                                         DT_INTEGER,
                                         DT_REAL,
                                         b.DecimalColumnType(),
                                         DT_STRING,
                                         DT_STRING,
                                         b.DateColumnType(),
                                         b.TimestampColumnType(),
                                         b.BoolColumnType()};
    // Must hold before the loop, which indexes the source's columns by the expected list.
    ASSERT_EQ(source->GetColumnCount(), types.size());
    for (std::size_t c = 0; c < types.size(); ++c)
        EXPECT_EQ(source->GetColumnDataType(c), types[c]) << "column " << c;

    ASSERT_TRUE(source->HasMoreTuples());
    const TupleRef row = source->NextTuple();
    EXPECT_EQ(row->GetDataValue(0).GetInt(), -7);
    EXPECT_EQ(row->GetDataValue(1).GetInt(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(row->GetDataValue(2).GetReal(), 2.5);
    // Read as a real, and 12.34 has no exact binary form, hence a tolerance here while 2.5 above
    // is exact.
    EXPECT_NEAR(row->GetDataValue(3).GetReal(), 12.34, 1e-9);
    EXPECT_EQ(row->GetDataValue(4).GetString(), TString(u"h\u00e9llo \u6f22;'q'"));
    EXPECT_EQ(row->GetDataValue(5).GetString(), u"long " + TString(3000, u'x'));
    // A backend that reports dates as text is excused from the value check only; its column type
    // was already compared above. The same goes for the timestamp.
    if (b.DateColumnType() == DT_DATE) {
        EXPECT_EQ(row->GetDataValue(6), DataValue::MakeDate(DateTime(2024, 2, 29)));
    }
    if (b.TimestampColumnType() == DT_DATETIME) {
        EXPECT_EQ(row->GetDataValue(7), DataValue::MakeDatetime(DateTime(2024, 2, 29, 13, 14, 15)));
    }
    // Read as a boolean even where the backend declares the column type to be an integer.
    EXPECT_TRUE(row->GetDataValue(8).GetBool());

    ASSERT_TRUE(source->HasMoreTuples());
    const TupleRef nulls = source->NextTuple();
    for (std::size_t c = 0; c < types.size(); ++c)
        EXPECT_TRUE(nulls->GetDataValue(c).IsNull()) << "column " << c;
    EXPECT_FALSE(source->HasMoreTuples());
}

TEST_P(ConformanceTest, StreamsALargeResultInBlocks) {
    constexpr int kRows = 200000;
    {
        // the reader under the protocol's tuple source fetches many rows per driver call
        ODBCStatement s(Connection());
        // The statement and its reader live in this inner block, so they are closed before the
        // query below runs on the same connection.
        s.ExecDirect(Backend().SeriesSelect(kRows));
        ODBCResultReader reader(s, 1 << 16);
        EXPECT_GT(reader.RowsPerBlock(), 1u);
    }
    TupleSourceRef source = Protocol().RunQuery(SQLQuery(Backend().SeriesSelect(kRows), false), {});
    // 64 bits are needed: the sum of 1 to 200000 is 20000100000, beyond a 32-bit integer. The
    // expected value is widened before multiplying for the same reason.
    long long count = 0, sum = 0;
    while (source->HasMoreTuples()) {
        ++count;
        sum += source->NextTuple()->GetDataValue(0).GetInt();
    }
    EXPECT_EQ(count, kRows);
    // The count alone would miss one row delivered twice in place of another; together with the
    // sum such a swap shows.
    EXPECT_EQ(sum, static_cast<long long>(kRows) * (kRows + 1) / 2);
}

TEST_P(ConformanceTest, ReadsLongTextsOfAnyLengthAmongShortOnes) {
    const TString t = TableName("long");
    const ConformanceBackend& b = Backend();
    Exec(u"CREATE TABLE " + t + u" (k " + b.TypeName(C::Int) + u", a " + b.TypeName(C::Text) + u", n " +
         b.TypeName(C::Int) + u", z " + b.TypeName(C::Text) + u")");
    // lengths around the reader's bound part of a long column, nulls and empty texts between them
    auto length = [](int k) { return (k * 397) % 2600; };
    // Appends the row number to the filler, so no text is empty and a value from the wrong row is
    // noticed: text(0) is just "0", and text(7) has 2779 % 2600 = 179 fillers followed by "7".
    auto text = [&](int k, char16_t c) {
        return TString(static_cast<std::size_t>(length(k)), c) + TString::number(k);
    };
    constexpr int kRows = 60;
    // Rows 3, 10, 17 and so on have a null in a, rows 1, 6, 11 and so on an empty text in z, and
    // row 31 has both. As z uses k + 1, the two texts of a row differ in length: row 6 has 2382
    // fillers in a but 179 in z.
    for (int k = 0; k < kRows; ++k)
        Exec(TString::Format(u"INSERT INTO %s VALUES (%d, %s, %d, %s)", t, k,
                             k % 7 == 3 ? TString(u"NULL") : u"'" + text(k, u'a') + u"'", k * 2,
                             k % 5 == 1 ? TString(u"''") : u"'" + text(k + 1, u'\u00e9') + u"'"));
    const auto rows = Query(u"SELECT k, a, n, z FROM " + t + u" ORDER BY k");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows));
    for (int k = 0; k < kRows; ++k) {
        const auto& r = rows[static_cast<std::size_t>(k)];
        if (k % 7 == 3)
            EXPECT_TRUE(r[1].IsNull()) << "row " << k;
        else
            EXPECT_EQ(r[1].GetString(), text(k, u'a')) << "row " << k;
        // The number sits between the two long columns, so it goes wrong if reading the first one
        // disturbs what follows.
        EXPECT_EQ(r[2].GetInt(), k * 2);
        // a database may read an empty text as null
        if (k % 5 != 1) {
            EXPECT_EQ(r[3].GetString(), text(k + 1, u'\u00e9')) << "row " << k;
        }
    }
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
        // The block ends the sink's life after Commit and before the table is queried on the same
        // connection.
        TupleSinkRef sink = Protocol().MakeDataInserter(QualifiedName(t), columns);
        // Values stay valid for every k: the day is 1 to 28, the hour below 24, the minute below
        // 60. Row 5000 gets March 17, 08:20, and a null for r as a multiple of ten. The order of
        // values must match the column list above.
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
    // Samples rows 1, 998, 1995, 2992, 3989 and 4986. As i counts from 1 and the result is sorted
    // by it, row k is at index k - 1.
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
         b.TypeName(C::Int) + u" REFERENCES " + parent + u"(id), note " + b.TypeName(C::VarChar) +
         u", amount " + b.TypeName(C::Decimal) + u" NOT NULL)");
    // Gives the statistics call at the end of the test a unique key to find besides the primary
    // key.
    Exec(u"CREATE UNIQUE INDEX " + child + u"_note ON " + child + u" (note)");

    ConnectionAttributes attrs = {
        {TString(DataConnection::attrTablename), child}
    };
    const auto schema = b.CatalogSchema();
    // The attribute is set only for a backend that names a schema; for the others the table name
    // alone has to narrow the search.
    if (schema) {
        attrs[TString(DataConnection::attrSchema)] = *schema;
        // The list already contains the schema, so the enumeration has to leave out a name it
        // finds there instead of adding it again.
        std::vector<TString> schemas = {*schema};
        Protocol().EnumerateSchemas(attrs, schemas);
        EXPECT_EQ(std::count(schemas.begin(), schemas.end(), *schema), 1)
            << "listed once, after what was there";
    }

    std::vector<QualifiedName> tables;
    // The attributes name the child alone, so just one table may come back, although the parent
    // was created beside it.
    EXPECT_EQ(Protocol().EnumerateTables(attrs, tables, false), 1);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].GetParts().back(), child);

    // the columns as a query describes them, then as the catalogue lists them: the same names and types
    MetadataRecordList described;
    // The two metadata readers are called on SQLODBCProtocol, the base of BackendProtocol, so the
    // cast succeeds for what Connect returns.
    auto* sql = dynamic_cast<SQLODBCProtocol*>(&Protocol());
    ASSERT_NE(sql, nullptr);
    sql->ReadMetadataImpl(attrs, described);
    MetadataRecordList listed;
    sql->ReadMetadataODBCAPI(attrs, listed);
    // The catalogue reader gives the four columns and nothing else, whereas described may carry a
    // foreign key after them.
    ASSERT_EQ(listed.size(), 4u);
    const std::vector<TString> names = {u"id", u"parent_id", u"note", u"amount"};
    for (std::size_t c = 0; c < names.size(); ++c) {
        ASSERT_EQ(described[c].GetClass(), MetadataRecord::MC_COLUMN);
        EXPECT_EQ(described[c].GetRemoteName(), names[c]);
        EXPECT_EQ(listed[c].GetRemoteName(), names[c]);
        // Column ordinals count from 0 here, unlike the foreign key's ordinal below.
        EXPECT_EQ(listed[c].GetOrdinal(), static_cast<int>(c));
        EXPECT_EQ(listed[c].GetLocalType(), described[c].GetLocalType()) << "column " << c;
    }
    EXPECT_EQ(listed[3].GetNullability(), MetadataRecord::NULLABLE_NO);
    // a driver that lists the column as an exact number gives its declared size
    if (listed[3].GetRemoteType() == SQL_DECIMAL || listed[3].GetRemoteType() == SQL_NUMERIC) {
        // Matches the (10,2) that the backends declare for their decimal column.
        EXPECT_EQ(listed[3].GetPrecision(), 10);
        EXPECT_EQ(listed[3].GetScale(), 2);
    }

    {
        ODBCStatement s(Connection());
        s.PrimaryKeys(std::nullopt, schema, child);
        ODBCResultReader reader(s);
        std::vector<DataValue> row;
        ASSERT_TRUE(reader.NextRow(row));
        // In the result of the ODBC primary-key call the fourth column is the column name, hence
        // index 3.
        EXPECT_EQ(row[3].GetString(), TString(u"id"));
        EXPECT_FALSE(reader.NextRow(row));
    }

    if (!b.HasForeignKeyCatalog())
        GTEST_SKIP() << "the driver reports no foreign keys or statistics";
    ASSERT_EQ(described.size(), 5u) << "the columns, then the foreign key";
    // Index 4 follows the four columns. Its local name is the referring column, its parent name
    // the one referred to.
    const MetadataRecord& fk = described[4];
    EXPECT_EQ(fk.GetClass(), MetadataRecord::MC_FOREIGN_KEY);
    EXPECT_EQ(fk.GetLocalName().GetParts().back(), TString(u"parent_id"));
    // Ensures that there is a part before the last one: the name ends in table and column, as in
    // zc_parent_4711 followed by id, and the table is read at size minus 2.
    ASSERT_GE(fk.GetParentName().GetCount(), 2);
    EXPECT_EQ(fk.GetParentName().GetParts().back(), TString(u"id"));
    EXPECT_EQ(fk.GetParentName().GetParts()[fk.GetParentName().GetParts().size() - 2], parent);
    EXPECT_EQ(fk.GetOrdinal(), 1);

    MetadataRecordList unique;
    Protocol().ReadStatistics(attrs, unique);
    bool noteUnique = false;
    for (const MetadataRecord& r : unique) {
        EXPECT_EQ(r.GetClass(), MetadataRecord::MC_UNIQUE_KEY);
        EXPECT_EQ(r.GetParentName().GetParts().back(), child);
        // Other unique keys, such as the one on id, may be listed too and in any order, so the
        // loop remembers whether note was among them.
        noteUnique = noteUnique || r.GetLocalName().GetParts().back() == TString(u"note");
    }
    EXPECT_TRUE(noteUnique);
}

TEST_P(ConformanceTest, ListsTheInputParametersOfAStoredProcedure) {
    // Not taken from TableName, which would have TearDown try DROP TABLE on it. The test therefore
    // drops the procedure itself on both ways out.
    const TString name = TString::Format(u"zc_proc_%d", static_cast<int>(::getpid()));
    const TString create = Backend().CreateProcedureSql(name);
    if (create.empty())
        GTEST_SKIP() << "the database has no stored procedures";
    Exec(create);
    MetadataRecordList records;
    try {
        Protocol().EnumerateStoredProcColumns({}, QualifiedName(name), records);
    } catch (...) {
        // Dropped before the exception is passed on, so a failing enumeration leaves no procedure
        // on the server.
        Exec(Backend().DropProcedureSql(name));
        throw;
    }
    Exec(Backend().DropProcedureSql(name));
    std::vector<TString> parameters;
    // Records of other classes are passed over; only the input parameter has to be there, and
    // exactly once.
    for (const MetadataRecord& r : records)
        if (r.GetClass() == MetadataRecord::MC_PARAMETER)
            parameters.push_back(r.GetRemoteName());
    ASSERT_EQ(parameters, std::vector<TString>{TString(u"p_in")});
}

TEST_P(ConformanceTest, BadSqlIsTypedAndCarriesItsText) {
    try {
        // Two misspelled keywords make this a syntax error in any dialect, whether or not a table
        // of that name exists.
        Query(u"SELEC 1 FROMM nowhere");
        FAIL() << "no error";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), Backend().BadSqlType()) << e.GetConcatenatedMessages().toStdString();
        // The exception has to carry the statement in full, exactly as it was passed in.
        EXPECT_EQ(e.GetQueryString(), TString(u"SELEC 1 FROMM nowhere"));
    }
    // the session survives a failed statement
    EXPECT_EQ(Query(u"SELECT 1")[0][0].GetInt(), 1);
}

TEST_P(ConformanceTest, WrongPasswordIsTyped) {
    if (!Backend().HasLogin())
        GTEST_SKIP() << "the database has no logins";
    try {
        // The returned protocol is dropped, as only the exception matters; getting past this line
        // is the failure.
        Connect(Backend().WrongPasswordConnectString());
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), Backend().WrongPasswordType()) << e.GetConcatenatedMessages().toStdString();
    }
}

TEST_P(ConformanceTest, UnknownHostCannotConnect) {
    if (!Backend().HasLogin())
        GTEST_SKIP() << "the database has no server";
    try {
        Connect(Backend().UnknownHostConnectString());
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        // The same type is demanded of every backend, while the type for a wrong password is left
        // to the backend.
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnableToConnect)
            << e.GetConcatenatedMessages().toStdString();
    }
}

TEST_P(ConformanceTest, LostConnectionIsTyped) {
    const TString idSql = Backend().SessionIdSql();
    if (idSql.empty())
        GTEST_SKIP() << "the database has no connection to lose";
    // Taken as text because it is spliced into the statement that ends the session.
    const TString id = Query(idSql)[0][0].GetString();
    // A second, temporary connection ends the first one's session, so the loss comes from outside,
    // and the next query on the old connection is the one to notice it. TearDown then reconnects
    // if the old connection is dead.
    Connect(m_connectString)->ExecuteSQLImmediate(Backend().KillSessionSql(id));
    try {
        Query(u"SELECT 1");
        FAIL() << "the session survived";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::ConnectionLost)
            << e.GetConcatenatedMessages().toStdString();
    }
}

} // namespace
