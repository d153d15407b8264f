// The PostgreSQL connector against the throwaway server of the pg fixture, through psqlODBC registered
// under the driver name the protocol looks for: connect, session, collation, probes, metadata,
// streaming, every function-table row, every literal form and the bulk inserts.
#include "connectors/postgresql/PostgreSQL73Dialect.h"
#include "connectors/postgresql/PostgreSQL90Dialect.h"
#include "connectors/postgresql/PostgreSQLConnection.h"
#include "connectors/postgresql/PostgreSQLDateFormat.h"
#include "connectors/postgresql/PostgreSQLDialect.h"
#include "connectors/postgresql/PostgreSQLFunctionTable.h"
#include "connectors/postgresql/PostgreSQLODBCProtocol.h"
#include "platform/zyncore/DataValueFormatter.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/BufferedTupleSource.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/DialectFunction.h"
#include "platform/zyndata/FuncallQueryExpression.h"
#include "platform/zyndata/IdentifierQueryExpression.h"
#include "platform/zyndata/LiteralQueryExpression.h"
#include "platform/zyndata/RecursiveSplitFunction.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zyndata/SQLSubquery.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "support/TempDir.h"
#include "support/servers/ServerInfo.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>
#include <unistd.h>

namespace {

using E = Expression;
// The key under which the protocol is registered and the "class" value of each connection; the two
// have to agree for a connection to find its protocol.
const TString kClass(PostgreSQLConstants::valueClassAttr);

// Turns the fixture's UTF-8 settings into the attributes a user's connection would carry. Tests
// add to them or override them through Connect.
ConnectionAttributes ServerAttributes(const ServerInfo& server) {
    return {
        {u"class",                              kClass                            },
        {TString(DataConnection::attrServer),   TString::fromUtf8(server.host)    },
        {TString(DataConnection::attrPort),     TString::fromUtf8(server.port)    },
        {TString(DataConnection::attrDatabase), TString::fromUtf8(server.database)},
        {TString(DataConnection::attrUsername), TString::fromUtf8(server.user)    },
        {TString(DataConnection::attrPassword), TString::fromUtf8(server.password)}
    };
}

// A name no other test process uses.
TString UniqueName(const char16_t* base) {
    // The process id separates test processes that share the server, and the counter separates
    // calls within one process. A first call with "zyn_pg_meta" in process 4711 gives
    // "zyn_pg_meta_4711_0".
    static std::atomic<int> counter{0};
    return TString::Format(u"%s_%d_%d", base, static_cast<int>(::getpid()), counter.fetch_add(1));
}

// GoogleTest makes a new fixture object for each test, so the connection kept in m_shared serves
// one test only, and session settings made on it do not reach the next test.
class PostgreSQLServerTest : public testing::Test {
protected:
    // Runs once before the first test of the suite. Connections are made by class, so the factory,
    // normaliser, bitness callback and attribute matcher have to be registered before any Connect.
    static void SetUpTestSuite() {
        Protocol::RegisterProtocol(
            kClass,
            [](const ConnectionAttributes& attrs) -> ProtocolRef {
                return MakeRefCnt<PostgreSQLODBCProtocol>(attrs);
            },
            PostgreSQLProtocolNormalizeAttributes, GetPostgreSQLDriverBitness,
            ProtocolBase::MatchesConnectionAttr);
    }

    void SetUp() override {
        auto info = ServerInfo::FromEnvironment("ZYN_TEST_PG_ENV");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with
        // empty server settings.
        ASSERT_TRUE(info) << "the PostgreSQL fixture did not run (server.postgresql.start)";
        m_server = *info;
    }

    // Opens a new session. Entries of extra replace the server's own attributes of the same key,
    // which is how the login tests change user and password. A refused connection leaves as an
    // exception, and the SSL tests rely on that.
    RefCntPtr<PostgreSQLConnection> Connect(ConnectionAttributes extra = {}) {
        ConnectionAttributes attrs = ServerAttributes(m_server);
        for (auto& [key, value] : extra)
            attrs[key] = value;
        auto connection = MakeRefCnt<PostgreSQLConnection>(attrs);
        connection->Connect();
        return connection;
    }

    // Connects on first use and returns the same session for the rest of the test. Tests that need
    // a log of the connecting itself, or special attributes, call Connect instead.
    PostgreSQLConnection& Shared() {
        if (!m_shared)
            m_shared = Connect();
        return *m_shared;
    }

public:
    // Public doors to the protected helpers below, for the TLS function and class further down,
    // which are not derived from the fixture.
    static std::vector<std::vector<DataValue>> RowsOf(DataConnection& connection, const TString& sql) {
        return Rows(connection, sql);
    }
    static DataValue ValueOf(DataConnection& connection, const TString& sql) {
        return Value(connection, sql);
    }

protected:
    // Runs the text as it stands and reads the source to its end, so the whole result is held in
    // memory. A null source gives no rows.
    static std::vector<std::vector<DataValue>> Rows(DataConnection& connection, const TString& sql) {
        SQLQuery query(sql, false);
        TupleSourceRef source = connection.GetProtocol()->RunQuery(query, {});
        std::vector<std::vector<DataValue>> rows;
        while (source && source->HasMoreTuples())
            rows.push_back(source->NextTuple()->GetDataValues());
        return rows;
    }

    // Expects exactly one row, but the check is not fatal: with no row or no column it returns a
    // default DataValue and the test goes on after the recorded failure.
    static DataValue Value(DataConnection& connection, const TString& sql) {
        const auto rows = Rows(connection, sql);
        EXPECT_EQ(rows.size(), 1u) << sql.toStdString();
        return rows.empty() || rows[0].empty() ? DataValue() : rows[0][0];
    }

    // For statements whose result nobody reads, such as SET, CREATE and DROP.
    static void Execute(DataConnection& connection, const TString& sql) {
        connection.GetProtocol()->ExecuteSQLImmediate(sql);
    }

    ServerInfo m_server;
    RefCntPtr<PostgreSQLConnection> m_shared;
};

TEST_F(PostgreSQLServerTest, ConnectsInUTCWithTheDialectOfTheServerVersion) {
    // Must exist before Connect, because the lines looked for below are written while connecting.
    LogCapture log;
    auto connection = Connect();
    EXPECT_TRUE(log.Contains(u"Detected driver: PostgreSQL Unicode"));
    EXPECT_TRUE(log.Contains(u"Connected to Postgres version \"" + connection->GetServerVersionString() +
                             u"\", recognized as \"" + connection->GetServerVersion().GetAsString() + u"\""));
    // The checks that follow expect the 9.0 dialect, which is only right from that version on, so
    // an older server stops the test here.
    ASSERT_GE(connection->GetServerVersion().compare(VersionNumber(9, 0, 0)), 0);
    EXPECT_EQ(connection->GetBaseDialect(), PostgreSQL90Dialect::Singleton());
    EXPECT_TRUE(connection->HasCapability(CAP_SUPPORTS_SPLIT_FROM_RIGHT));

    // The session's zone decides how times with a zone are read. 05:06:07 at +02 is 03:06:07 in
    // UTC, and the cast below drops the zone after that shift.
    EXPECT_EQ(Value(*connection, u"SHOW TIMEZONE").GetString(), TString(u"UTC"));
    // A timestamp with a time zone reads back in UTC.
    EXPECT_EQ(
        Value(*connection, u"SELECT CAST(TIMESTAMPTZ '2021-03-04 05:06:07+02' AS TIMESTAMP)").GetString(),
        TString(u"2021-03-04 03:06:07"));
    ProtocolRef protocol = connection->GetProtocol();
    for (int on : {224, 225, 251, 254})
        EXPECT_TRUE(protocol->HasCapability(on)) << on;
    // Defined and yet false: the two checks together tell a capability switched off on purpose
    // from one that was never set, which HasCapability alone could not show.
    EXPECT_TRUE(protocol->IsCapabilityDefined(238));
    EXPECT_FALSE(protocol->HasCapability(238));
}

// The capabilities are settled by trying them on the server, so besides the answers the test
// checks that the tables used for trying are gone from the session.
TEST_F(PostgreSQLServerTest, ProbesFindTemporaryTablesAndSelectInto) {
    PostgreSQLConnection& connection = Shared();
    EXPECT_TRUE(connection.HasCapability(CAP_CREATE_TEMP_TABLES));
    EXPECT_TRUE(connection.HasCapability(CAP_SELECT_INTO));
    // The probes leave no table behind.
    EXPECT_EQ(Value(connection,
                    u"SELECT COUNT(*) FROM pg_class WHERE relname LIKE '#Veltara%' AND relpersistence = 't' "
                    u"AND pg_table_is_visible(oid)")
                  .GetInt(),
              0);
}

// The expected collation is worked out from the server's own lc_collate, so the test holds for a
// server of any locale that the dialect knows.
TEST_F(PostgreSQLServerTest, CollationComesFromLcCollate) {
    PostgreSQLConnection& connection = Shared();
    // Read before the log capture begins, so that the captured line comes from LoadMetadata and
    // not from this query.
    const TString lcCollate = Value(connection, u"SHOW lc_collate").GetString();
    LogCapture log;
    MetadataRecordList columns;
    // The collation is read along with the metadata; the records themselves are of no interest
    // here.
    connection.LoadMetadata(columns);
    EXPECT_TRUE(log.Contains(u"server variable \"lc_collate\" = \"" + lcCollate + u"\""));
    EXPECT_EQ(connection.GetCollation(), PostgreSQLDialect::Singleton()->CollationFromLocale(lcCollate));
    EXPECT_FALSE(connection.GetCollation().IsUnknown());
}

// Creates a table with one column for each type of interest and checks the names and local types
// that the connection reports, in table order.
TEST_F(PostgreSQLServerTest, MetadataDescribesEveryColumnType) {
    PostgreSQLConnection& connection = Shared();
    const TString table = UniqueName(u"zyn_pg_meta");
    const TString quoted = connection.GetDialect()->QuoteIdentifier(table);
    Execute(connection,
            u"CREATE TABLE " + quoted +
                u" (i INTEGER, b BIGINT, d DOUBLE PRECISION, n NUMERIC(10,2), t TEXT, v VARCHAR(20), "
                u"f BOOLEAN, dt DATE, ts TIMESTAMP)");
    // Drops the table when the scope ends, also when a fatal assertion returns early. It uses the
    // shared connection, which belongs to the fixture and so still exists at that point.
    struct Drop {
        PostgreSQLConnection& c;
        TString name;
        ~Drop() { c.GetProtocol()->ExecuteSQLImmediate(u"DROP TABLE " + name); }
    } drop{connection, quoted};

    // The table was created without a schema and is looked up in public, so the test counts on the
    // search path creating tables there.
    connection.SetRelation(MakeRefCnt<SQLTableRelation>(u"T", QualifiedName(u"public", table)));
    MetadataRecordList columns;
    connection.LoadMetadata(columns);
    // Several server types share one local type: both integer widths become DT_INTEGER, and
    // NUMERIC(10,2) becomes DT_REAL just as DOUBLE PRECISION does.
    const std::vector<std::pair<const char16_t*, DataType>> expected = {
        {u"i",  DT_INTEGER },
        {u"b",  DT_INTEGER },
        {u"d",  DT_REAL    },
        {u"n",  DT_REAL    },
        {u"t",  DT_STRING  },
        {u"v",  DT_STRING  },
        {u"f",  DT_BOOLEAN },
        {u"dt", DT_DATE    },
        {u"ts", DT_DATETIME},
    };
    // Fatal, because the loop indexes expected by the position in columns.
    ASSERT_EQ(columns.size(), expected.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].GetRemoteName(), TString(expected[i].first));
        EXPECT_EQ(columns[i].GetLocalType(), expected[i].second) << TString(expected[i].first).toStdString();
    }
    // Takes the relation off the connection while the table still exists; drop removes the table
    // right after this statement.
    connection.SetRelation({});
}

// Shows that a large result is fetched in portions, by watching the reading session from a second
// one while the query is only partly read.
TEST_F(PostgreSQLServerTest, QueriesStreamThroughAServerCursor) {
    auto reader = Connect();
    // A second session is needed because the reader is in the middle of its result, and a session
    // asking about itself would see its own question as the latest query.
    auto watcher = Connect();
    // Has to be asked before the long query starts, as the reader is busy from then on.
    const int pid = static_cast<int>(Value(*reader, u"SELECT pg_backend_pid()").GetInt());

    // Five million rows, of which only a thousand are read, so the reader is still far from the
    // end when its activity is looked up.
    SQLQuery query(u"SELECT generate_series(1, 5000000) AS g", false);
    TupleSourceRef source = reader->GetProtocol()->RunQuery(query, {});
    for (int i = 1; i <= 1000; ++i) {
        ASSERT_TRUE(source->HasMoreTuples());
        EXPECT_EQ(source->NextTuple()->GetDataValue(0).GetInt(), i);
    }
    // The reader's session is fetching from a cursor, not holding the whole result.
    const TString last =
        Value(*watcher, TString::Format(u"SELECT query FROM pg_stat_activity WHERE pid = %d", pid))
            .GetString()
            .toLower();
    // The activity view shows a session's latest statement. While a cursor is being read this is a
    // FETCH; otherwise it would be the SELECT itself. The text was lowered because the driver's
    // spelling is not what is tested.
    EXPECT_TRUE(last.contains(u"fetch ")) << last.toStdString();
    // Ends the query with almost five million rows unread, before the connections are released.
    source->Shutdown();
}

// Goes the whole way from logical expressions to server results: the table is created and filled
// through the connection, the query is built as an object, and FormatQuery turns it into SQL.
TEST_F(PostgreSQLServerTest, ALogicalQueryRunsInTheDialectOfTheServerOverInsertedRows) {
    PostgreSQLConnection& connection = Shared();
    const QualifiedName table(UniqueName(u"zyn_pg_query"));
    const MetadataRecordList columns = {MetadataRecord(MetadataRecord::MC_COLUMN, u"s", 130, DT_STRING),
                                        MetadataRecord(MetadataRecord::MC_COLUMN, u"n", 20, DT_INTEGER),
                                        MetadataRecord(MetadataRecord::MC_COLUMN, u"t", 135, DT_DATETIME)};
    connection.CreateTableImpl(table, columns, true);
    std::vector<TupleRef> rows;
    // Gathers the rows to insert. The values are moved into the tuple, so each call hands over
    // values made for it.
    auto row = [&](DataValue s, std::int64_t n, DataValue t) {
        rows.push_back(
            MakeRefCnt<Tuple>(std::vector<DataValue>{std::move(s), DataValue::MakeInt(n), std::move(t)}));
    };
    // The five rows are chosen to exercise grouping, filtering and nulls. "a" and "A" meet in one
    // group with 1 + 2 = 3, "b" stands alone with 4, the null text forms a group with 8, and "c"
    // is removed by the filter because of its -1.
    row(DataValue::MakeString(u"a"), 1, DataValue::MakeDatetime(DateTime(2021, 3, 4, 5)));
    row(DataValue::MakeString(u"A"), 2, DataValue::MakeDatetime(DateTime(2021, 3, 20)));
    row(DataValue::MakeString(u"b"), 4, DataValue::MakeDatetime(DateTime(2021, 4, 1)));
    row(DataValue(DataValue::SV_NULL, DT_STRING), 8, DataValue(DataValue::SV_NULL, DT_DATETIME));
    row(DataValue::MakeString(u"c"), -1, DataValue::MakeDatetime(DateTime(2021, 5, 1)));
    connection.InsertDataImpl(table, columns, MakeRefCnt<BufferedTupleSource>(columns, rows), {});

    using Ref = QueryExpressionRef;
    auto column = [](const char16_t* name, E::Type type) -> Ref {
        // Columns are qualified with T, the alias under which the table relation is added to the
        // query below.
        return MakeRefCnt<IdentifierQueryExpression>(QualifiedName(u"T", name), type);
    };
    auto call = [](const char16_t* name, std::vector<Ref> args) -> Ref {
        return MakeRefCnt<FuncallQueryExpression>(name, std::move(args));
    };
    auto literal = [](const DataValue& v) -> Ref { return MakeRefCnt<LiteralQueryExpression>(v); };
    // One expression object serves the select list, the grouping and the ordering, so the three
    // are written alike, and the server accepts the selected expression as the grouped one.
    const Ref upper = call(u"UPPER", {column(u"s", E::ET_STRING)});

    SQLSubquery query(QualifiedName(u"Q"), MakeRefCnt<SQLTableRelation>(u"T", table));
    query.AddSelect(upper, u"u");
    query.AddSelect(call(u"SUM", {column(u"n", E::ET_INT)}), u"total");
    // Truncating before taking the minimum turns 4 and 20 March into 1 March for group "A", while
    // the null group has no date at all.
    query.AddSelect(call(u"MIN", {call(u"DATETRUNC", {literal(DataValue::MakeString(u"month")),
                                                      column(u"t", E::ET_DATETIME)})}),
                    u"m");
    // Keeps positive numbers only, so "c" with -1 must not show up as a fourth group.
    query.SetWhere(call(u">", {column(u"n", E::ET_INT), literal(DataValue::MakeInt(0))}));
    query.AddGroupBy(upper);
    // Descending order gives B, then A, then the null group, which the result checks rely on when
    // they index the rows.
    query.AddOrderBy(upper, SD_DESCENDING);
    query.SetLimit(10);

    // The logical query becomes plain SQL here and runs through the same helper as handwritten
    // text.
    const auto result = Rows(connection, connection.FormatQuery(query));
    ASSERT_EQ(result.size(), 3u);
    // Descending with the null last; "A" gathers both spellings of a.
    EXPECT_EQ(result[0][0].GetString(), TString(u"B"));
    EXPECT_EQ(result[0][1].GetInt(), 4);
    EXPECT_EQ(result[0][2].GetString(), TString(u"2021-04-01 00:00:00"));
    EXPECT_EQ(result[1][0].GetString(), TString(u"A"));
    EXPECT_EQ(result[1][1].GetInt(), 3);
    EXPECT_EQ(result[1][2].GetString(), TString(u"2021-03-01 00:00:00"));
    EXPECT_TRUE(result[2][0].IsNull());
    EXPECT_EQ(result[2][1].GetInt(), 8);
    connection.DropTable(table);
}

// ---------------------------------------------------------------------------------------------------
// Every row of the function table in a SELECT on the server.

TString R(const char* v) {
    // The cast settles the argument type: a bare 1.5 is NUMERIC to PostgreSQL and could pick
    // another function or operator. R("1.5") gives CAST(1.5 AS DOUBLE PRECISION), and a minus sign
    // stays inside the cast.
    return u"CAST(" + TString::fromUtf8(v) + u" AS DOUBLE PRECISION)";
}
TString I(const char* v) {
    // A bare small number would be a 4-byte INTEGER, while the cast gives the 8-byte type.
    return u"CAST(" + TString::fromUtf8(v) + u" AS BIGINT)";
}
TString S(const char* v) {
    // A bare quoted text has no settled type in PostgreSQL, so the cast is needed to resolve
    // overloads. The text goes in without escaping, so the cases must not hold an apostrophe.
    return u"CAST('" + TString::fromUtf8(v) + u"' AS TEXT)";
}
TString T(const char* v) {
    // The brackets keep the typed literal together wherever a formula places it. In the conversion
    // cases numbers count days from 1900-01-01, so 1.5 stands for 1900-01-02 12:00, and noon of
    // 1970-01-01 gives 25567.5.
    return u"(TIMESTAMP '" + TString::fromUtf8(v) + u"')";
}
TString D(const char* v) {
    return u"(DATE '" + TString::fromUtf8(v) + u"')";
}
const TString kTrue = u"TRUE";
const TString kFalse = u"FALSE";
// The null arguments carry a type for the same reason as the other arguments: an untyped NULL
// could leave the server unable to choose an overload.
const TString kNullB = u"CAST(NULL AS BOOLEAN)";
const TString kNullR = u"CAST(NULL AS DOUBLE PRECISION)";
const TString kNullI = u"CAST(NULL AS BIGINT)";
const TString kNullS = u"CAST(NULL AS TEXT)";
const TString kNullD = u"CAST(NULL AS DATE)";
// Marks an expected null. Check compares the expected text with this very text, so the typed nulls
// above are for arguments and would not be recognised as an expectation.
const TString kNull = u"NULL";

// A Thursday, and below it the Wednesday after. The later time of day is the smaller one, so less
// than six full days pass between them while six midnights do; the DATEDIFF cases expect 6 and so
// count the midnights.
const char* kTs = "2021-03-04 05:06:07";
const char* kTs2 = "2021-03-10 01:00:00";

// One expected value for one row of the function table. Several cases may share a key, and each of
// them is run against the formula registered under it.
struct FunctionCase {
    // Name and argument types ("MID(S,R,R)"), or the date-part formula ("DATEDIFF.week", "/sow" for the
    // custom start of week), or the split ("SPLIT", "SPLIT90").
    const char16_t* key;
    // SQL texts that fill the formula's placeholders in order. In a date-part formula the first
    // placeholder belongs to the date part, so these start at the second.
    std::vector<TString> args;
    // SQL of the expected value, or NULL.
    TString expected;
    // Date-part functions: the date part whose word is %1 (or the format text for DATEPARSE).
    int part = -1;
    // Used only when part is negative and the formula takes a date part, which is how DATEPARSE
    // gets its format text.
    TString format = {};
};

// The letters are those of the argument helpers above, R, I, S, T and D, with B for booleans.
// Another type gives "?", which no case uses, so such a row is reported as having no case.
TString TypeLetter(E::Type t) {
    switch (t) {
    case E::ET_BOOL:
        return u"B";
    case E::ET_REAL:
        return u"R";
    case E::ET_INT:
        return u"I";
    case E::ET_STRING:
        return u"S";
    case E::ET_DATETIME:
        return u"T";
    case E::ET_DATE:
        return u"D";
    default:
        return u"?";
    }
}

// Joins the name and the type letters into the text the cases are keyed by, such as "MID(S,R,R)".
// Without arguments only the brackets remain, as in "PI()".
TString FunctionKey(const TString& name, const std::vector<E::Type>& args) {
    TString key = name + u"(";
    for (std::size_t i = 0; i < args.size(); ++i)
        key += (i ? u"," : u"") + TypeLetter(args[i]);
    return key + u")";
}

// The order has to follow E::DateFunction: FormulaKey indexes the list with that enum, and the
// table test turns a position in the list back into it.
const char16_t* const kDateFunctionNames[] = {u"DATENAME", u"DATEPART", u"DATEADD", u"DATEDIFF",
                                              u"DATETRUNC"};
// Indexed by the date part of a table entry, so the order has to follow that enum.
const char16_t* const kPartNames[] = {u"year",    u"quarter", u"month", u"dayofyear", u"day",
                                      u"weekday", u"week",    u"hour",  u"minute",    u"second"};

// Names a row that holds a formula for one date part, such as "DATEDIFF.week". The ending "/sow"
// keeps the formula with a custom start of week apart from the ordinary one.
TString FormulaKey(const FunctionTableEntry& e) {
    return TString(kDateFunctionNames[e.dateFunction]) + u"." + kPartNames[e.datePart] +
           (e.kind == FunctionTableEntry::CustomSOWFormula ? u"/sow" : u"");
}

// Plain ints, because a case stores its part as an int with -1 for none. Week needs no name here:
// its cases are keyed by formula, as "DATENAME.week" is, and there the part comes from the table
// entry.
constexpr int kYear = E::DP_YEAR, kQuarter = E::DP_QUARTER, kMonth = E::DP_MONTH,
              kDayOfYear = E::DP_DAYOFYEAR, kDay = E::DP_DAY, kWeekday = E::DP_WEEKDAY, kHour = E::DP_HOUR,
              kMinute = E::DP_MINUTE, kSecond = E::DP_SECOND;

// Monday as the first day of the week, for the custom start-of-week formulas.
const TString kMonday = u"1";

// clang-format off
const std::vector<FunctionCase> kFunctionCases = {
    // Operators.
    {u"||(B,B)", {kTrue, kFalse}, kTrue},
    {u"&&(B,B)", {kTrue, kFalse}, kFalse},
    {u"!(B)", {kTrue}, kFalse},
    {u"==(B,B)", {kFalse, kFalse}, kTrue},
    {u"==(B,B)", {kTrue, kFalse}, kFalse},
    {u"!=(B,B)", {kTrue, kFalse}, kTrue},
    {u"!=(B,B)", {kTrue, kTrue}, kFalse},
    {u"==(R,R)", {R("1.5"), R("1.5")}, kTrue},
    {u">(R,R)", {R("2"), R("1")}, kTrue},
    {u"<(R,R)", {R("2"), R("1")}, kFalse},
    {u">=(R,R)", {R("2"), R("2")}, kTrue},
    {u"<=(R,R)", {R("3"), R("2")}, kFalse},
    {u"!=(R,R)", {R("1"), R("2")}, kTrue},
    {u"==(S,S)", {S("a"), S("a")}, kTrue},
    {u">(S,S)", {S("b"), S("a")}, kTrue},
    {u"<(S,S)", {S("b"), S("a")}, kFalse},
    {u">=(S,S)", {S("a"), S("a")}, kTrue},
    {u"<=(S,S)", {S("a"), S("b")}, kTrue},
    {u"!=(S,S)", {S("a"), S("a")}, kFalse},
    {u"==(T,T)", {T(kTs), T(kTs)}, kTrue},
    {u">(T,T)", {T(kTs2), T(kTs)}, kTrue},
    {u"<(T,T)", {T(kTs2), T(kTs)}, kFalse},
    {u">=(T,T)", {T(kTs), T(kTs)}, kTrue},
    {u"<=(T,T)", {T(kTs), T(kTs2)}, kTrue},
    {u"!=(T,T)", {T(kTs), T(kTs2)}, kTrue},
    {u"+(R,R)", {R("1.5"), R("2.25")}, u"3.75"},
    {u"+(I,I)", {I("2"), I("3")}, u"5"},
    {u"+(S,S)", {S("ab"), S("cd")}, u"'abcd'"},
    {u"+(T,R)", {T("2021-03-04 00:00:00"), R("1.5")}, T("2021-03-05 12:00:00")},
    {u"+(D,I)", {D("2021-03-04"), I("3")}, D("2021-03-07")},
    {u"-(R,R)", {R("5.5"), R("2")}, u"3.5"},
    {u"-(I,I)", {I("2"), I("5")}, u"-3"},
    {u"-(T,R)", {T("2021-03-04 12:00:00"), R("0.5")}, T("2021-03-04 00:00:00")},
    {u"-(D,I)", {D("2021-03-04"), I("4")}, D("2021-02-28")},
    {u"-(T,T)", {T("2021-03-05 12:00:00"), T("2021-03-04 00:00:00")}, u"1.5"},
    {u"*(R,R)", {R("1.5"), R("4")}, u"6"},
    {u"*(I,I)", {I("6"), I("7")}, u"42"},
    {u"/(R,R)", {R("7"), R("2")}, u"3.5"},
    {u"/(R,R)", {R("7"), R("0")}, kNull},
    {u"%(I,I)", {I("7"), I("3")}, u"1"},
    {u"%(R,R)", {R("7.5"), R("2")}, u"1.5"},
    {u"%(R,R)", {R("-7.5"), R("2")}, u"-1.5"},
    {u"%(R,R)", {R("7.5"), R("0")}, kNull},
    {u"^(R,R)", {R("2"), R("10")}, u"1024"},
    {u"^(R,R)", {R("-8"), R("0.5")}, kNull},
    {u"-(R)", {R("2.5")}, u"-2.5"},
    {u"-(I)", {I("4")}, u"-4"},

    // Number functions.
    {u"ABS(R)", {R("-2.5")}, u"2.5"},
    {u"ABS(I)", {I("-3")}, u"3"},
    {u"ACOS(R)", {R("1")}, u"0"},
    {u"ASIN(R)", {R("1")}, u"PI() / 2"},
    {u"ATAN(R)", {R("1")}, u"PI() / 4"},
    {u"ATAN2(R,R)", {R("1"), R("0")}, u"PI() / 2"},
    {u"COS(R)", {R("0")}, u"1"},
    {u"COT(R)", {R("1")}, u"1 / TAN(1)"},
    {u"COT(R)", {R("0")}, kNull},
    {u"DEGREES(R)", {u"PI()"}, u"180"},
    {u"EXP(R)", {R("0")}, u"1"},
    {u"LN(R)", {R("1")}, u"0"},
    {u"LN(R)", {R("0")}, kNull},
    {u"LOG(R)", {R("100")}, u"2"},
    {u"LOG(R)", {R("-1")}, kNull},
    {u"LOG(R,R)", {R("8"), R("2")}, u"3"},
    {u"LOG(R,R)", {R("8"), R("1")}, kNull},
    {u"MAX(R,R)", {R("1.5"), R("2.5")}, u"2.5"},
    {u"MAX(R,R)", {R("1.5"), kNullR}, kNull},
    {u"MAX(I,I)", {I("3"), I("7")}, u"7"},
    {u"MIN(R,R)", {R("1.5"), R("2.5")}, u"1.5"},
    {u"MIN(I,I)", {I("3"), I("7")}, u"3"},
    {u"MIN(I,I)", {kNullI, I("7")}, kNull},
    {u"PI()", {}, u"3.141592653589793"},
    {u"POWER(R,R)", {R("3"), R("2")}, u"9"},
    {u"POWER(R,R)", {R("-8"), R("0.5")}, kNull},
    {u"RADIANS(R)", {R("180")}, u"PI()"},
    {u"ROUND(R)", {R("2.7")}, u"3"},
    {u"ROUND(R,R)", {R("2.345"), R("2")}, u"2.35"},
    {u"SIGN(R)", {R("-2.5")}, u"-1"},
    {u"SIN(R)", {R("0")}, u"0"},
    {u"SQUARE(R)", {R("1.5")}, u"2.25"},
    {u"SQUARE(I)", {I("3")}, u"9"},
    {u"SQRT(R)", {R("16")}, u"4"},
    {u"SQRT(R)", {R("-1")}, kNull},
    {u"TAN(R)", {R("0")}, u"0"},

    // Type conversions.
    {u"STR(B)", {kTrue}, u"'1'"},
    {u"STR(B)", {kFalse}, u"'0'"},
    {u"STR(B)", {kNullB}, kNull},
    {u"STR(S)", {S("abc")}, u"'abc'"},
    {u"STR(T)", {T("2021-03-04 15:06:07")}, u"'Mar 4 2021 3:06PM'"},
    {u"STR(R)", {R("2.5")}, u"'2.5'"},
    {u"DATETIME(S)", {S(kTs)}, T(kTs)},
    {u"DATETIME(T)", {T(kTs)}, T(kTs)},
    {u"DATETIME(R)", {R("1.5")}, T("1900-01-02 12:00:00")},
    {u"DATE(S)", {S("2021-03-04")}, D("2021-03-04")},
    {u"DATE(T)", {T("2021-03-04 23:59:59")}, D("2021-03-04")},
    {u"DATE(R)", {R("2.75")}, D("1900-01-03")},
    {u"INT(B)", {kTrue}, u"1"},
    {u"INT(S)", {S("42.9")}, u"42"},
    {u"INT(S)", {S("-42.9")}, u"-42"},
    {u"INT(T)", {T("1970-01-01 12:00:00")}, u"25567"},
    {u"INT(R)", {R("-2.9")}, u"-2"},
    {u"FLOAT(B)", {kFalse}, u"0"},
    {u"FLOAT(S)", {S("2.5")}, u"2.5"},
    {u"FLOAT(T)", {T("1970-01-01 12:00:00")}, u"25567.5"},
    {u"FLOAT(R)", {R("2.5")}, u"2.5"},

    // Null handling.
    {u"ISNULL(B)", {kNullB}, kTrue},
    {u"ISNULL(R)", {R("1")}, kFalse},
    {u"ISNULL(S)", {kNullS}, kTrue},
    {u"ISNULL(T)", {T(kTs)}, kFalse},
    {u"IFNULL(I,I)", {kNullI, I("5")}, u"5"},
    {u"IFNULL(R,R)", {R("1.5"), R("2")}, u"1.5"},
    {u"IFNULL(S,S)", {kNullS, S("x")}, u"'x'"},
    {u"IFNULL(D,D)", {kNullD, D("2021-03-04")}, D("2021-03-04")},
    {u"IFNULL(T,T)", {T(kTs), T(kTs2)}, T(kTs)},
    {u"ZN(I)", {kNullI}, u"0"},
    {u"ZN(R)", {R("2.5")}, u"2.5"},

    // String functions.
    {u"MAX(S,S)", {S("a"), S("b")}, u"'b'"},
    {u"MAX(S,S)", {S("a"), kNullS}, kNull},
    {u"MIN(S,S)", {S("a"), S("b")}, u"'a'"},
    {u"CHAR(R)", {R("65.7")}, u"'A'"},
    {u"CHAR(R)", {R("256")}, kNull},
    {u"ASCII(S)", {S("A")}, u"65"},
    {u"LEFT(S,R)", {S("abcdef"), R("3")}, u"'abc'"},
    {u"LEFT(S,R)", {S("abcdef"), R("-1")}, kNull},
    {u"RIGHT(S,R)", {S("abcdef"), R("2")}, u"'ef'"},
    {u"RIGHT(S,R)", {S("abcdef"), R("-1")}, kNull},
    {u"MID(S,R,R)", {S("abcdef"), R("2"), R("3")}, u"'bcd'"},
    {u"MID(S,R,R)", {S("abcdef"), R("0"), R("2")}, u"'ab'"},
    {u"MID(S,R,R)", {S("abcdef"), R("2"), R("-1")}, u"''"},
    {u"MID(S,R)", {S("abcdef"), R("3")}, u"'cdef'"},
    {u"SPACE(R)", {R("3")}, u"'   '"},
    {u"SPACE(R)", {R("-1")}, kNull},
    {u"FIND(S,S)", {S("abcabc"), S("c")}, u"3"},
    {u"FIND(S,S)", {S("abc"), S("z")}, u"0"},
    {u"FIND(S,S,R)", {S("abcabc"), S("c"), R("4")}, u"6"},
    {u"FIND(S,S,R)", {S("abcabc"), S("c"), R("2")}, u"3"},
    {u"FIND(S,S,R)", {S("abcabc"), S("c"), R("7")}, u"0"},
    {u"REPLACE(S,S,S)", {S("aXbX"), S("X"), S("y")}, u"'ayby'"},
    {u"UPPER(S)", {S("abC")}, u"'ABC'"},
    {u"LOWER(S)", {S("AbC")}, u"'abc'"},
    {u"LEN(S)", {S("abc")}, u"3"},
    {u"LTRIM(S)", {S("  a ")}, u"'a '"},
    {u"RTRIM(S)", {S("  a ")}, u"'  a'"},
    {u"TRIM(S)", {S("  a ")}, u"'a'"},
    {u"STARTSWITH(S,S)", {S("abcdef"), S("abc")}, kTrue},
    {u"STARTSWITH(S,S)", {S("abcdef"), S("b")}, kFalse},
    {u"ENDSWITH(S,S)", {S("abcdef  "), S("ef")}, kTrue},
    {u"ENDSWITH(S,S)", {S("ab"), S("abc")}, kFalse},
    {u"CONTAINS(S,S)", {S("abcdef"), S("cd")}, kTrue},
    {u"CONTAINS(S,S)", {S("abc"), S("x")}, kFalse},

    // IIF.
    {u"IIF(B,R,R)", {kTrue, R("1.5"), R("2.5")}, u"1.5"},
    {u"IIF(B,R,R)", {kNullB, R("1.5"), R("2.5")}, kNull},
    {u"IIF(B,I,I)", {kFalse, I("1"), I("2")}, u"2"},
    {u"IIF(B,S,S)", {kTrue, S("a"), S("b")}, u"'a'"},
    {u"IIF(B,T,T)", {kFalse, T(kTs), T(kTs2)}, T(kTs2)},
    {u"IIF(B,D,D)", {kTrue, D("2021-03-04"), D("2021-03-05")}, D("2021-03-04")},
    {u"IIF(B,B,B)", {kFalse, kTrue, kFalse}, kFalse},
    {u"IIF(B,B,B)", {kTrue, kTrue, kFalse}, kTrue},
    {u"IIF(B,R,R,R)", {kNullB, R("1"), R("2"), R("3")}, u"3"},
    {u"IIF(B,I,I,I)", {kNullB, I("1"), I("2"), I("3")}, u"3"},
    {u"IIF(B,S,S,S)", {kTrue, S("a"), S("b"), S("c")}, u"'a'"},
    {u"IIF(B,T,T,T)", {kNullB, T(kTs), T(kTs2), T("2000-01-01 00:00:00")}, T("2000-01-01 00:00:00")},
    {u"IIF(B,D,D,D)", {kFalse, D("2021-03-04"), D("2021-03-05"), D("2021-03-06")}, D("2021-03-05")},

    // Split: token numbers (integer literals) from the left, and in 9.0 also from the right.
    {u"SPLIT", {S("a,b,c"), S(","), u"2"}, u"'b'"},
    {u"SPLIT90", {S("a,b,c"), S(","), u"-1"}, u"'c'"},
    {u"SPLIT90", {S("a,b,c"), S(","), u"-2"}, u"'b'"},

    // Date functions. 2021-03-04 is a Thursday, the 63rd day of the year; 2021-01-01 a Friday.
    {u"DATENAME(T)", {T(kTs)}, u"'2021'", kYear},
    {u"DATENAME(T)", {T(kTs)}, u"'1'", kQuarter},
    {u"DATENAME(T)", {T(kTs)}, u"'March'", kMonth},
    {u"DATENAME(T)", {T(kTs)}, u"'63'", kDayOfYear},
    {u"DATENAME(T)", {T(kTs)}, u"'4'", kDay},
    {u"DATENAME(T)", {T(kTs)}, u"'Thursday'", kWeekday},
    {u"DATENAME(T)", {T(kTs)}, u"'5'", kHour},
    {u"DATENAME(T)", {T(kTs)}, u"'6'", kMinute},
    {u"DATENAME(T)", {T(kTs)}, u"'7'", kSecond},
    {u"DATENAME.week", {T(kTs)}, u"'10'"},
    {u"DATENAME.week/sow", {T(kTs), kMonday}, u"'10'"},
    {u"DATENAME.week/sow", {T("2021-01-03 00:00:00"), kMonday}, u"'1'"},
    {u"DATEPART(T)", {T(kTs)}, u"2021", kYear},
    {u"DATEPART(T)", {T(kTs)}, u"1", kQuarter},
    {u"DATEPART(T)", {T(kTs)}, u"3", kMonth},
    {u"DATEPART(T)", {T(kTs)}, u"63", kDayOfYear},
    {u"DATEPART(T)", {T(kTs)}, u"4", kDay},
    {u"DATEPART(T)", {T(kTs)}, u"5", kHour},
    {u"DATEPART(T)", {T(kTs)}, u"6", kMinute},
    {u"DATEPART(T)", {T(kTs)}, u"7", kSecond},
    {u"DATEPART.weekday", {T(kTs)}, u"5"},
    {u"DATEPART.week", {T(kTs)}, u"10"},
    {u"DATEPART.week", {T("2021-01-03 00:00:00")}, u"2"},
    {u"DATEPART.week/sow", {T("2021-01-03 00:00:00"), kMonday}, u"1"},
    {u"DATEPART.week/sow", {T("2021-01-04 00:00:00"), kMonday}, u"2"},
    {u"YEAR(T)", {T(kTs)}, u"2021"},
    {u"MONTH(T)", {T(kTs)}, u"3"},
    {u"DAY(T)", {T(kTs)}, u"4"},
    {u"DATEPARSE(S)", {S(kTs)}, T(kTs), -1, u"'YYYY-MM-DD HH24:MI:SS'"},
    {u"DATEADD(I,T)", {I("2"), T(kTs)}, T("2021-05-04 05:06:07"), kMonth},
    {u"DATEADD(I,T)", {I("-1"), T(kTs)}, T("2020-03-04 05:06:07"), kYear},
    {u"DATEADD(I,T)", {I("3"), T(kTs)}, T("2021-03-07 05:06:07"), kDay},
    {u"DATEADD(I,T)", {I("3"), T(kTs)}, T("2021-03-07 05:06:07"), kWeekday},
    {u"DATEADD(I,T)", {I("25"), T(kTs)}, T("2021-03-05 06:06:07"), kHour},
    {u"DATEADD.quarter", {I("1"), T(kTs)}, T("2021-06-04 05:06:07")},
    {u"DATEDIFF(T,T)", {T(kTs), T(kTs2)}, u"6", kDay},
    {u"DATEDIFF(T,T)", {T(kTs), T(kTs2)}, u"6", kDayOfYear},
    {u"DATEDIFF.year", {T("2019-12-31 23:00:00"), T("2021-01-01 00:00:00")}, u"2"},
    {u"DATEDIFF.quarter", {T("2021-03-31 00:00:00"), T("2021-04-01 00:00:00")}, u"1"},
    {u"DATEDIFF.month", {T("2021-01-31 00:00:00"), T("2021-03-01 00:00:00")}, u"2"},
    {u"DATEDIFF.week", {T("2021-03-06 00:00:00"), T("2021-03-07 00:00:00")}, u"1"},
    {u"DATEDIFF.week/sow", {T("2021-03-07 00:00:00"), T("2021-03-08 00:00:00"), kMonday}, u"1"},
    {u"DATEDIFF.week/sow", {T("2021-03-06 00:00:00"), T("2021-03-07 00:00:00"), kMonday}, u"0"},
    {u"DATEDIFF.hour", {T("2021-03-04 05:59:00"), T("2021-03-04 06:00:00")}, u"1"},
    {u"DATEDIFF.minute", {T("2021-03-04 05:06:59"), T("2021-03-04 05:07:00")}, u"1"},
    {u"DATEDIFF.second", {T(kTs), T("2021-03-04 05:07:00")}, u"53"},
    {u"DATETRUNC(T)", {T(kTs)}, T("2021-01-01 00:00:00"), kYear},
    {u"DATETRUNC(T)", {T(kTs)}, T("2021-03-01 00:00:00"), kMonth},
    {u"DATETRUNC(T)", {T(kTs)}, T("2021-03-04 00:00:00"), kDay},
    {u"DATETRUNC(T)", {T(kTs)}, T("2021-03-04 05:00:00"), kHour},
    {u"DATETRUNC.week", {T(kTs)}, T("2021-02-28 00:00:00")},
    {u"DATETRUNC.week/sow", {T(kTs), kMonday}, T("2021-03-01 00:00:00")},
    {u"DATETRUNC.quarter", {T("2021-05-17 08:00:00")}, T("2021-04-01 00:00:00")},
    {u"DATETRUNC.quarter", {T("2021-12-31 23:59:59")}, T("2021-10-01 00:00:00")},
    {u"MAX(T,T)", {T(kTs), T(kTs2)}, T(kTs2)},
    {u"MAX(D,D)", {D("2021-03-04"), D("2021-03-05")}, D("2021-03-05")},
    {u"MIN(T,T)", {T(kTs), T(kTs2)}, T(kTs)},
    {u"MIN(D,D)", {D("2021-03-04"), kNullD}, kNull},
    {u"TODAY()", {}, u"CURRENT_DATE"},
    {u"NOW()", {}, u"CAST(CURRENT_TIMESTAMP AS TIMESTAMP)"},

    // System function.
    {u"__NUMBIN(R,R)", {R("7.5"), R("2")}, u"3"},
    {u"__NUMBIN(R,R)", {R("-0.5"), R("2")}, u"-1"},

    // Regular expressions (8.3 and later).
    {u"REGEXP_REPLACE(S,S,S)", {S("a1b22"), S("[0-9]+"), S("#")}, u"'a#b#'"},
    {u"REGEXP_MATCH(S,S)", {S("abc"), S("^a")}, kTrue},
    {u"REGEXP_MATCH(S,S)", {S("abc"), S("^b")}, kFalse},
    {u"REGEXP_EXTRACT(S,S)", {S("abc123"), S("([0-9]+)")}, u"'123'"},
    {u"REGEXP_EXTRACT_NTH(S,S,I)", {S("a1b2"), S("([a-z])([0-9])"), I("2")}, u"'1'"},
};

// One expected pair for an aggregate: its value over all the rows, and the value of the formula
// that replaces it when a group has a single row.
struct AggregateCase {
    const char16_t* key;
    // Each text becomes one row of a VALUES list. The order matters, since the single-row formula
    // is applied to the first one only.
    std::vector<TString> values;
    TString expected;
    // The one-row formula applied to the first value.
    TString singleRow;
};

// The spread cases use 1, 2 and 4. Their mean is 7/3 and their squares sum to 21, so the squared
// deviations sum to 21 - 49/3 = 14/3. Divided by 2 that gives the sample variance 7/3, divided by
// 3 the population variance 14/9. For one row the sample forms are NULL and the population forms
// 0.
const std::vector<AggregateCase> kAggregateCases = {
    {u"SUM(R)", {R("1"), R("2"), R("4")}, u"7", u"1"},
    {u"SUM(I)", {I("1"), I("2"), I("4")}, u"7", u"1"},
    {u"AVG(R)", {R("1"), R("2"), R("4")}, u"7.0 / 3", u"1"},
    {u"STDEV(R)", {R("1"), R("2"), R("4")}, u"SQRT(7.0 / 3)", kNull},
    {u"STDEVP(R)", {R("1"), R("2"), R("4")}, u"SQRT(14.0 / 9)", u"0"},
    {u"STDEVP(R)", {R("5")}, u"0", u"0"},
    {u"STDEVP(R)", {kNullR}, kNull, kNull},
    {u"VAR(R)", {R("1"), R("2"), R("4")}, u"7.0 / 3", kNull},
    {u"VARP(R)", {R("1"), R("2"), R("4")}, u"14.0 / 9", u"0"},
    {u"VARP(R)", {R("5")}, u"0", u"0"},
    {u"COUNT(B)", {kTrue, kNullB, kFalse}, u"2", u"1"},
    {u"COUNT(R)", {kNullR, R("1"), R("2")}, u"2", u"0"},
    {u"COUNT(S)", {S("a"), kNullS, S("b")}, u"2", u"1"},
    {u"COUNT(T)", {T(kTs), T(kTs2), T(kTs)}, u"3", u"1"},
    {u"COUNTD(B)", {kTrue, kTrue, kFalse}, u"2", u"1"},
    {u"COUNTD(R)", {R("1"), R("1"), R("2")}, u"2", u"1"},
    {u"COUNTD(S)", {S("a"), S("a"), S("b")}, u"2", u"1"},
    {u"COUNTD(T)", {u"CAST(NULL AS TIMESTAMP)", T(kTs), T(kTs)}, u"1", u"0"},
    {u"MIN(R)", {R("3"), R("1"), R("2")}, u"1", u"3"},
    {u"MIN(I)", {I("3"), I("1"), I("2")}, u"1", u"3"},
    {u"MIN(S)", {S("b"), S("a"), S("c")}, u"'a'", u"'b'"},
    {u"MIN(T)", {T(kTs2), T(kTs)}, T(kTs), T(kTs2)},
    {u"MIN(D)", {D("2021-03-05"), D("2021-03-04")}, D("2021-03-04"), D("2021-03-05")},
    {u"MAX(R)", {R("3"), R("1"), R("2")}, u"3", u"3"},
    {u"MAX(I)", {I("3"), I("1"), I("2")}, u"3", u"3"},
    {u"MAX(S)", {S("b"), S("a"), S("c")}, u"'c'", u"'b'"},
    {u"MAX(T)", {T(kTs), T(kTs2)}, T(kTs2), T(kTs)},
    {u"MAX(D)", {D("2021-03-04"), D("2021-03-05")}, D("2021-03-05"), D("2021-03-04")},
};
// clang-format on

// The check of one value: its text (for the failure message) and whether it matches the expectation.
std::pair<TString, bool> Check(DataConnection& connection, const TString& expression, E::Type result,
                               const TString& expected, const TString& from = {}) {
    // Builds the comparison in SQL, so the server judges its own value: IS NULL for an expected
    // null, a tolerance of 1e-9 for reals, and equality for the rest. A comparison with an
    // unexpected null is itself null, and COALESCE turns it into FALSE so that it counts as a
    // mismatch.
    TString test;
    if (expected == kNull)
        test = u"(" + expression + u") IS NULL";
    else if (result == E::ET_REAL)
        test = u"COALESCE(ABS(CAST((" + expression + u") AS DOUBLE PRECISION) - CAST((" + expected +
               u") AS DOUBLE PRECISION)) < 1e-9, FALSE)";
    else
        test = u"COALESCE((" + expression + u") = (" + expected + u"), FALSE)";
    const TString sql = u"SELECT COALESCE(CAST((" + expression + u") AS TEXT), '<null>'), " + test +
                        (from.empty() ? TString() : u" " + from);
    SQLQuery query(sql, false);
    TupleSourceRef source = connection.GetProtocol()->RunQuery(query, {});
    // Without a row there is nothing to compare, which counts as a failure.
    if (!source || !source->HasMoreTuples())
        return {u"<no row>", false};
    TupleRef row = source->NextTuple();
    return {row->GetDataValue(0).GetString(), row->GetDataValue(1).GetBool()};
}

// The texts replace the placeholders by position, the first text going to %1.
TString SqlOf(const TString& formula, const std::vector<TString>& texts) {
    return DialectFunction::Substitute(formula, texts);
}

// Walks through the table rows and runs the cases of each on the server. Coverage is checked both
// ways: a row without a case fails inside the loop, and a case whose row was never met fails after
// it.
TEST_F(PostgreSQLServerTest, EveryFunctionTableRowComputesItsValueOnTheServer) {
    PostgreSQLConnection& connection = Shared();
    // The 9.0 dialect is taken directly and not from the connection, because its table has to
    // answer for all three lists of rows joined below.
    const PostgreSQLDialect& dialect = *PostgreSQL90Dialect::Singleton();
    const DialectFunctionTable& table = dialect.GetFunctionTable();

    // Grouped by key because one row may have several cases. The map holds pointers into the
    // constant case list, which outlives the test.
    std::map<TString, std::vector<const FunctionCase*>> cases;
    for (const FunctionCase& c : kFunctionCases)
        cases[c.key].push_back(&c);
    std::map<TString, std::vector<const AggregateCase*>> aggregates;
    for (const AggregateCase& c : kAggregateCases)
        aggregates[c.key].push_back(&c);

    // Joins the base rows with those added for 8.3 and 9.0. The formula is then taken from the
    // dialect by name and types, so the test covers the registration of a row and not only its
    // text.
    std::vector<FunctionTableEntry> entries(GetPostgreSQLFunctions().begin(),
                                                 GetPostgreSQLFunctions().end());
    entries.insert(entries.end(), GetPostgreSQL83Functions().begin(), GetPostgreSQL83Functions().end());
    entries.insert(entries.end(), GetPostgreSQL90Functions().begin(), GetPostgreSQL90Functions().end());
    int checked = 0;
    // Keys of the rows met so far, compared with the case lists at the end.
    std::set<TString> used;
    for (const FunctionTableEntry& e : entries) {
        // Aggregates go their own way, because they need a column of several rows where the other
        // functions take arguments.
        if (e.kind == FunctionTableEntry::Function && e.row.kind == FunctionRow::Aggregate) {
            // Only the first arity entries of the row's argument array belong to the signature.
            const std::vector<E::Type> args(e.row.args.begin(), e.row.args.begin() + e.row.arity);
            const TString key = FunctionKey(TString(e.row.name), args);
            SCOPED_TRACE(key.toStdString());
            const DialectFunction* fn = table.FindExact(TString(e.row.name), args);
            ASSERT_NE(fn, nullptr);
            // Indexing the map adds an empty list for an unknown key. The fatal check ends the
            // test at once, so such a list never reaches the loops at the end.
            ASSERT_FALSE(aggregates[key].empty()) << "no case for the aggregate";
            used.insert(key);
            for (const AggregateCase* c : aggregates[key]) {
                // Becomes the row list of a VALUES clause, such as "(a), (b), (c)" for three
                // values.
                TString values;
                for (const TString& v : c->values)
                    values += (values.empty() ? u"(" : u", (") + v + u")";
                std::pair<TString, bool> all, one;
                // A statement the server refuses becomes a failed result that carries the error
                // text, so the remaining cases still run and are reported.
                try {
                    all = Check(connection, fn->Format({u"x"}), fn->GetResultType(), c->expected,
                                u"FROM (VALUES " + values + u") AS t(x)");
                    // The single-row formula runs over the first value alone. For COUNT(R) that
                    // value is null, and so 0 is expected where the full list gives 2.
                    one = Check(connection, SqlOf(fn->GetSingleRowFormula(), {u"x"}), fn->GetResultType(),
                                c->singleRow, u"FROM (VALUES (" + c->values[0] + u")) AS t(x)");
                } catch (const VeltaraException& failure) {
                    all = one = {failure.CollateMessagesForLog(), false};
                }
                EXPECT_TRUE(all.second)
                    << fn->Format({u"x"}).toStdString() << " gave " << all.first.toStdString();
                EXPECT_TRUE(one.second) << "one row gave " << one.first.toStdString();
                ++checked;
            }
            continue;
        }

        // The switch fills these in for each kind of row, and the code after it then treats the
        // kinds alike.
        TString key, formula;
        E::Type result = E::ET_UNKNOWN;
        bool datepart = false;
        E::DateFunction dateFunction = E::DF_DATENAME;
        switch (e.kind) {
        case FunctionTableEntry::Function: {
            const std::vector<E::Type> args(e.row.args.begin(), e.row.args.begin() + e.row.arity);
            key = FunctionKey(TString(e.row.name), args);
            const DialectFunction* fn = table.FindExact(TString(e.row.name), args);
            ASSERT_NE(fn, nullptr) << key.toStdString();
            formula = fn->GetFormula();
            result = fn->GetResultType();
            // Tells whether the first placeholder of the formula stands for a date part or format
            // and not for an argument.
            datepart = fn->IsDatepart();
            // The spelling of a date part may depend on the function, so the function is recovered
            // from the row's name. DATEPARSE matches none of the five and keeps the initial value,
            // which is not used since its cases carry a format text.
            for (int i = 0; i < 5; ++i)
                if (TString(e.row.name) == kDateFunctionNames[i])
                    dateFunction = static_cast<E::DateFunction>(i);
            break;
        }
        // Rows of this kind serve one date part only. In the week cases 1 January lies in week 1:
        // with a Sunday start 2021-01-03 opens week 2 and 2021-02-28 week 10, while with a Monday
        // start these are 2021-01-04 and 2021-03-01.
        case FunctionTableEntry::DatepartFormula:
        case FunctionTableEntry::CustomSOWFormula: {
            key = FormulaKey(e);
            // The ordinary formulas and those for a custom start of week are looked up separately,
            // and a null pointer means that the dialect never registered the row.
            const TString* registered =
                e.kind == FunctionTableEntry::DatepartFormula
                    ? table.FindDatepartFormula(e.dateFunction, e.datePart)
                    : table.FindDatepartFormulaForCustomSOW(e.dateFunction, e.datePart);
            ASSERT_NE(registered, nullptr) << key.toStdString();
            formula = *registered;
            datepart = true;
            dateFunction = e.dateFunction;
            // A formula row carries no result type, so it follows from the date function, in enum
            // order: text for DATENAME, whole numbers for DATEPART and DATEDIFF, timestamps for
            // DATEADD and DATETRUNC.
            const E::Type results[] = {E::ET_STRING, E::ET_INT, E::ET_DATETIME, E::ET_INT, E::ET_DATETIME};
            result = results[e.dateFunction];
            break;
        }
        case FunctionTableEntry::SplitFunction:
            // Written by the split function object; checked here through its two formulas.
            key = e.replace ? u"SPLIT90" : u"SPLIT";
            // A replacing row is checked by the formula that counts from the right, the other by
            // the one that counts from the left. Their cases differ in the sign of the token
            // number.
            formula = e.replace ? TString(e.rightFormula) : TString(e.formula);
            result = E::ET_STRING;
            break;
        }
        SCOPED_TRACE(key.toStdString());
        // As with the aggregates, a missing key gets an empty list here, and the fatal check stops
        // the test before that list could be taken for a case.
        ASSERT_FALSE(cases[key].empty()) << "no case for the row";
        used.insert(key);
        for (const FunctionCase* c : cases[key]) {
            // For a date-part row the word for the part comes first and the arguments after it.
            // Adding two months thus fills %1 with the month's word, %2 with the 2 and %3 with the
            // timestamp.
            std::vector<TString> texts;
            if (datepart) {
                // A function row serves several date parts with one formula, so the case says
                // which is meant, while a formula row knows its own part.
                const int part = e.kind == FunctionTableEntry::Function ? c->part : e.datePart;
                texts.push_back(part >= 0
                                    ? dialect.FormatDatepart(dateFunction, static_cast<E::DatePart>(part))
                                    : c->format);
            }
            texts.insert(texts.end(), c->args.begin(), c->args.end());
            const TString sql = SqlOf(formula, texts);
            std::pair<TString, bool> outcome;
            // As above, an error from the server is recorded as the outcome of this one case and
            // does not end the test.
            try {
                outcome = Check(connection, sql, result, c->expected);
            } catch (const VeltaraException& failure) {
                outcome = {failure.CollateMessagesForLog(), false};
            }
            EXPECT_TRUE(outcome.second) << sql.toStdString() << " gave " << outcome.first.toStdString()
                                        << ", expected " << c->expected.toStdString();
            ++checked;
        }
    }
    // The reverse check: a case whose key matches no row, through a misspelt name or a row that
    // was taken away, would otherwise go unnoticed.
    for (const auto& [key, list] : cases)
        EXPECT_TRUE(used.count(key)) << "case without a row: " << key.toStdString();
    for (const auto& [key, list] : aggregates)
        EXPECT_TRUE(used.count(key)) << "case without a row: " << key.toStdString();
    // A lower bound on the number of cases that really ran, so the table and its cases cannot
    // shrink together without a failure.
    EXPECT_GT(checked, 200);
}

// ---------------------------------------------------------------------------------------------------
// Literals and inserts.

std::vector<DataValue> LiteralValues() {
    // Values at the edges of the literal forms: the largest 64-bit integer, 0.1, which has no
    // exact binary form, years 1 and 9999, and fractions down to the microsecond, the finest step
    // of a PostgreSQL timestamp.
    std::vector<DataValue> values = {
        DataValue::MakeBool(true),
        DataValue::MakeBool(false),
        DataValue::MakeInt(0),
        DataValue::MakeInt(-42),
        DataValue::MakeInt(std::numeric_limits<std::int64_t>::max()),
        DataValue::MakeReal(2.5),
        DataValue::MakeReal(0.1),
        DataValue::MakeReal(-1.0e300),
        DataValue::MakeDate(DateTime(2021, 3, 4)),
        DataValue::MakeDate(DateTime(1, 1, 1)),
        DataValue::MakeDatetime(DateTime(2021, 3, 4, 5, 6, 7, 0.25)),
        DataValue::MakeDatetime(DateTime(9999, 12, 31, 23, 59, 59, 0.999999)),
    };
    // Texts that could break a literal: quotes, line ends, backslashes, control characters, text
    // that looks like an escape literal or a placeholder, and a character outside the basic plane.
    // There is no null character, as PostgreSQL text cannot hold one.
    for (const char16_t* text : {u"", u"plain", u"it's", u"a\nb", u"back\\slash", u"\\", u"\b\t\f\r",
                                 u"\x01\x1f", u"E'x'", u"%1 %s", u"\u00e9\u5e74 \U0001F600", u"\"quoted\""})
        values.push_back(DataValue::MakeString(text));
    return values;
}

// The type of the written value decides how the two are compared. Types other than reals and
// integers are compared by their text, which covers booleans, dates and timestamps.
void ExpectSameValue(const DataValue& read, const DataValue& written) {
    const TString shown = DataValueFormatter::Format(written);
    // Reals have to be exactly equal, without a tolerance, so a literal written with too few
    // digits fails here.
    if (written.GetType() == DT_REAL)
        EXPECT_EQ(read.GetReal(), written.GetReal()) << shown.toStdString();
    else if (written.GetType() == DT_INTEGER)
        EXPECT_EQ(read.GetInt(), written.GetInt()) << shown.toStdString();
    else
        EXPECT_EQ(read.GetString(), written.GetString()) << shown.toStdString();
}

// Writes each value as a literal, selects it and compares what comes back. The two dialects stand
// for the two ways of writing text: with the extended escape form and without it.
TEST_F(PostgreSQLServerTest, EveryLiteralFormReadsBackUnchanged) {
    PostgreSQLConnection& connection = Shared();
    const std::vector<const PostgreSQLDialect*> dialects = {PostgreSQL90Dialect::Singleton(),
                                                            PostgreSQLDialect::Singleton()};
    for (const PostgreSQLDialect* dialect : dialects) {
        // The plain form of the early dialects relies on backslash escapes in ordinary literals, as
        // servers before 8.2 read them.
        const bool plain = !dialect->HasExtendedStringLiterals();
        if (plain) {
            // Silences the server's warning about backslashes in ordinary literals, which the
            // plain form writes on purpose.
            Execute(connection, u"SET escape_string_warning = off");
            // Makes the server read a backslash in an ordinary literal as an escape. With the
            // setting on, the doubled backslash of a plain literal would come back as two
            // characters.
            Execute(connection, u"SET standard_conforming_strings = off");
        }
        for (const DataValue& value : LiteralValues()) {
            const TString literal = dialect->FormatDataValue(value);
            // The literal labels a failure, so the report shows the text that was sent and not
            // only the value.
            SCOPED_TRACE(literal.toStdString());
            ExpectSameValue(Value(connection, u"SELECT " + literal), value);
        }
        // Puts the session back to the server's defaults, so that what follows on the same
        // connection is not read under the old rules.
        if (plain) {
            Execute(connection, u"RESET standard_conforming_strings");
            Execute(connection, u"RESET escape_string_warning");
        }
    }
    // A NaN has no literal: it is written as NULL.
    EXPECT_TRUE(Value(connection, u"SELECT " + PostgreSQL90Dialect::Singleton()->FormatDataValue(
                                                   DataValue::MakeReal(std::nan(""))))
                    .IsNull());
}

// Sends the same rows through the insert statements of two dialects and compares the table with
// the source rows, cell by cell.
TEST_F(PostgreSQLServerTest, BulkInsertsOfBothFormsFillATemporaryTable) {
    PostgreSQLConnection& connection = Shared();
    const MetadataRecordList columns = {
        MetadataRecord(MetadataRecord::MC_COLUMN, u"i", 20, DT_INTEGER),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"r", 5, DT_REAL),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"s", 130, DT_STRING),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"t", 135, DT_DATETIME),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"b", 11, DT_BOOLEAN),
        MetadataRecord(MetadataRecord::MC_COLUMN, u"d", 133, DT_DATE),
    };
    SQLDialect::Rows rows;
    // The values are picked to come back exactly: quarters have an exact binary form, seconds stay
    // below 60, and days stay between 1 and 28. The text carries a quote, a backslash and a line
    // end in each row.
    for (int n = 0; n < 300; ++n)
        rows.push_back({DataValue::MakeInt(n), DataValue::MakeReal(n / 4.0),
                        DataValue::MakeString(TString::Format(u"row %d 'q' \\ \n", n)),
                        DataValue::MakeDatetime(DateTime(2021, 3, 4, 5, 6, n % 60)),
                        DataValue::MakeBool(n % 2 == 0), DataValue::MakeDate(DateTime(2021, 1, 1 + n % 28))});
    // Equal rows stay separate rows.
    rows.push_back(rows.back());
    // Row 299 now stands three times in the list. A plain UNION would fold equal rows into one,
    // and the row count checked below would then fall short.
    rows.push_back(rows.back());
    // The first row of a UNION ALL SELECT decides the column types: all of them null.
    rows.insert(rows.begin(),
                {DataValue(DataValue::SV_NULL, DT_INTEGER), DataValue(DataValue::SV_NULL, DT_REAL),
                 DataValue(DataValue::SV_NULL, DT_STRING), DataValue(DataValue::SV_NULL, DT_DATETIME),
                 DataValue(DataValue::SV_NULL, DT_BOOLEAN), DataValue(DataValue::SV_NULL, DT_DATE)});

    // Each dialect gets a table of its own, and the session settings are put back after each
    // round.
    const std::vector<const PostgreSQLDialect*> dialects = {PostgreSQL90Dialect::Singleton(),
                                                            PostgreSQL73Dialect::Singleton()};
    for (const PostgreSQLDialect* dialect : dialects) {
        SCOPED_TRACE(dialect->GetVersion().GetAsString().toStdString());
        // The early dialects write plain literals with backslash escapes, as their servers read them.
        const bool plain = !dialect->HasExtendedStringLiterals();
        // Needed before the first insert, since the texts hold backslashes that the plain form
        // writes as escapes.
        if (plain) {
            Execute(connection, u"SET escape_string_warning = off");
            Execute(connection, u"SET standard_conforming_strings = off");
        }
        // Spaces and double quotes in the name test the quoting of identifiers in the create,
        // insert, select and drop statements.
        const QualifiedName table(UniqueName(u"zyn pg \"bulk\""));
        for (const TString& sql : dialect->FormatCreateTable(table, true, false, columns))
            Execute(connection, sql);
        // The insert, select and drop texts take the name ready-quoted, while the create statement
        // above quotes it itself.
        const TString quoted = dialect->QuoteIdentifier(table);
        // The rows are split over several statements when they outgrow one, and the check below
        // makes sure that this path is really taken.
        const auto statements = dialect->FormatInsert(quoted.c_str(), columns, rows);
        EXPECT_GT(statements.size(), 1u) << "300 rows do not fit one statement of 32768 characters";
        // The order of the statements does not show in the result, because the rows are read back
        // sorted.
        for (const TString& sql : statements)
            Execute(connection, sql);

        // Gives back the order of the source list: the all-null row first, then 0 to 299 with the
        // equal copies of 299 together. Without NULLS FIRST, PostgreSQL would put the null row
        // last.
        const auto back =
            Rows(connection, u"SELECT i, r, s, t, b, d FROM " + quoted + u" ORDER BY i NULLS FIRST, s");
        // 303 rows are expected: the 300 generated ones, two copies and the null row. The check is
        // fatal because the loops index both lists together.
        ASSERT_EQ(back.size(), rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < columns.size(); ++c) {
                // Nulls are checked apart, as ExpectSameValue compares contents and not nullness.
                if (rows[r][c].IsNull())
                    EXPECT_TRUE(back[r][c].IsNull());
                else
                    ExpectSameValue(back[r][c], rows[r][c]);
            }
        for (const TString& sql : dialect->FormatDropTable(quoted.c_str()))
            Execute(connection, sql);
        if (plain) {
            Execute(connection, u"RESET standard_conforming_strings");
            Execute(connection, u"RESET escape_string_warning");
        }
    }
}

// A date pattern as its pieces: fields (ICU tokens) and literal text.
struct DatePiece {
    // True when text is a pattern token to convert, false when it is to appear in the result as it
    // stands.
    bool field;
    const char16_t* text;
};
// Marks a token of the pattern, as in F(u"yyyy").
DatePiece F(const char16_t* token) {
    return {true, token};
}
// Marks literal text. Keeping it apart from the tokens lets a letter such as the T between date
// and time pass through without being read as a field.
DatePiece L(const char16_t* text) {
    return {false, text};
}

// The pieces in the order they are appended, and the text the server must write for the test's
// fixed moment.
struct DateFormatCase {
    std::vector<DatePiece> pieces;
    const char16_t* written;
};

// Builds a server format from pieces and lets TO_CHAR use it. For 4 March 2021 the day of the year
// is 31 + 28 + 4 = 63, the day of the week is 5 when Sunday is 1, and the Julian day is 2459278.
TEST_F(PostgreSQLServerTest, ConvertedDatePatternsFormatAndParseOnTheServer) {
    PostgreSQLConnection& connection = Shared();
    // 2021-03-04 05:06:07.25 is a Thursday, day 63, in ISO week 9.
    // clang-format off
    const DateFormatCase cases[] = {
        {{F(u"yyyy"), L(u"-"), F(u"MM"), L(u"-"), F(u"dd"), L(u"T"), F(u"HH"), L(u":"), F(u"mm"), L(u":"), F(u"ss")}, u"2021-03-04T05:06:07"},
        // Month names are blank-padded to nine letters, as TO_CHAR writes "Month".
        {{F(u"EEEE"), L(u", "), F(u"MMMM"), L(u" "), F(u"d"), L(u", "), F(u"y")}, u"Thursday, March     4, 2021"},
        {{F(u"EEE"), L(u" "), F(u"MMM"), L(u" "), F(u"dd"), L(u" "), F(u"yy")}, u"Thu Mar 04 21"},
        {{F(u"h"), L(u":"), F(u"mm"), L(u" "), F(u"a")}, u"5:06 AM"},
        {{F(u"hh"), F(u"mm"), F(u"ss"), L(u"."), F(u"SSS")}, u"050607.250"},
        {{F(u"H"), L(u"h"), F(u"m"), L(u"m"), F(u"s"), L(u"s")}, u"5h6m7s"},
        {{F(u"D"), L(u"/"), F(u"w"), L(u"/"), F(u"ww"), L(u"/"), F(u"W"), L(u"/"), F(u"e")}, u"63/09/09/1/5"},
        {{F(u"G"), L(u" "), F(u"Y"), L(u" "), F(u"g")}, u"AD 2021 2459278"},
        {{F(u"yyyy"), L(u" at "), F(u"HH"), L(u" o'clock")}, u"2021 at 05 o'clock"},
        {{L(u"\""), F(u"yyyy"), L(u"\"")}, u"\"2021\""},
    };
    // clang-format on
    for (const DateFormatCase& c : cases) {
        // Grows piece by piece, because both append functions add to the text they are given.
        TString format;
        for (const DatePiece& piece : c.pieces) {
            // A token that cannot be converted is reported through the return value, and the fatal
            // check keeps a half-built format from reaching the server.
            if (piece.field)
                ASSERT_TRUE(PostgreSQLDateFormat::AppendField(format, piece.text))
                    << TString(piece.text).toStdString();
            else
                PostgreSQLDateFormat::AppendLiteral(format, piece.text);
        }
        SCOPED_TRACE(format.toStdString());
        // There are two layers of quoting: AppendLiteral protects literal text from TO_CHAR, and
        // this call protects the whole format as an SQL string. The apostrophe in "o'clock" needs
        // the second one.
        const TString literal = connection.GetDialect()->QuoteStringLiteral(format);
        EXPECT_EQ(Value(connection, u"SELECT to_char(TIMESTAMP '2021-03-04 05:06:07.25', " + literal + u")")
                      .GetString()
                      .toStdString(),
                  TString(c.written).toStdString());
    }
    // The parsing direction, as DATEPARSE uses it.
    TString iso;
    // Both branches of the conditional must have the same type, so the result of AppendField is
    // cast to void to match AppendLiteral.
    for (const DatePiece& piece : {F(u"yyyy"), L(u"-"), F(u"MM"), L(u"-"), F(u"dd"), L(u"T"), F(u"HH"),
                                   L(u":"), F(u"mm"), L(u":"), F(u"ss")})
        piece.field ? (void)PostgreSQLDateFormat::AppendField(iso, piece.text)
                    : PostgreSQLDateFormat::AppendLiteral(iso, piece.text);
    // TO_TIMESTAMP gives a timestamp with a zone. Reading the text and casting the result both use
    // the session's zone, so the clock time comes back as it was written.
    EXPECT_EQ(Value(connection, u"SELECT CAST(TO_TIMESTAMP('2021-03-04T05:06:07', " +
                                    connection.GetDialect()->QuoteStringLiteral(iso) + u") AS TIMESTAMP)")
                  .GetString(),
              TString(u"2021-03-04 05:06:07"));
}

// Wraps a value as an expression node, the form in which a query hands constants to the dialect.
QueryExpressionRef Literal(const DataValue& value) {
    return MakeRefCnt<LiteralQueryExpression>(value);
}
// Builds a logical function call; the dialect chooses the SQL for it only when the expression is
// formatted.
QueryExpressionRef Call(const char16_t* name, std::vector<QueryExpressionRef> args) {
    return MakeRefCnt<FuncallQueryExpression>(name, std::move(args));
}

// Starts from the logical DATEPARSE call, so the dialect has to convert the pattern itself before
// the server reads the text with it.
TEST_F(PostgreSQLServerTest, DateParseReadsTextWithTheConvertedPattern) {
    PostgreSQLConnection& connection = Shared();
    struct Case {
        // In the pattern, text between apostrophes is literal and a doubled apostrophe stands for
        // one, so 'o''clock' reads as o'clock.
        const char16_t* pattern;
        const char16_t* text;
        // Fields the pattern leaves out take their lowest value: year and hour alone give 1
        // January with zero minutes. Day 63 of 2021 is 4 March, and 5:06 PM is 17:06.
        const char16_t* parsed;
    };
    // clang-format off
    const Case cases[] = {
        {u"yyyy-MM-dd HH:mm:ss",     u"2021-03-04 05:06:07",  u"2021-03-04 05:06:07"},
        {u"yyyy-MM-dd'T'HH:mm:ss",   u"2021-03-04T05:06:07",  u"2021-03-04 05:06:07"},
        {u"dd.MM.yy",                u"04.03.21",             u"2021-03-04 00:00:00"},
        {u"d/M/yyyy h:mm a",         u"4/3/2021 5:06 PM",     u"2021-03-04 17:06:00"},
        {u"MMMM d, yyyy",            u"March 4, 2021",        u"2021-03-04 00:00:00"},
        {u"'Day' D 'of' yyyy",       u"Day 63 of 2021",       u"2021-03-04 00:00:00"},
        {u"yyyy 'o''clock' HH",      u"2021 o'clock 05",      u"2021-01-01 05:00:00"},
    };
    // clang-format on
    const SQLDialect& dialect = *connection.GetDialect();
    for (const Case& c : cases) {
        SCOPED_TRACE(TString(c.pattern).toStdString());
        const TString sql =
            dialect.FormatExpression(*Call(u"DATEPARSE", {Literal(DataValue::MakeString(c.pattern)),
                                                          Literal(DataValue::MakeString(c.text))}));
        // The outer cast fixes the type of the answer, so the comparison of texts does not depend
        // on the type the dialect's expression yields.
        EXPECT_EQ(Value(connection, u"SELECT CAST(" + sql + u" AS TIMESTAMP)").GetString().toStdString(),
                  TString(c.parsed).toStdString())
            << sql.toStdString();
    }
}

// Runs the same splits through the 9.0 dialect, the base dialect and the recursive function, and
// expects one answer from them all.
TEST_F(PostgreSQLServerTest, SplitTokensFromBothEndsAgreeWithTheRecursiveForm) {
    PostgreSQLConnection& connection = Shared();
    // Fresh dialects: a singleton may have been built while the flag was off.
    FeatureFlagsScope flags;
    // Must come before the dialects below are built, since it is their construction that looks at
    // the flag.
    flags.Set(119, true);
    const PostgreSQLDialect base;
    const PostgreSQL90Dialect d90;
    // Works on top of the 9.0 dialect. The second argument is the template for reversing a text,
    // with %1 as the text to reverse.
    const RecursiveSplitFunction recursive(d90, u"REVERSE(%1)");
    struct Case {
        const char16_t* text; // null: a NULL text
        const char16_t* delimiter;
        // Positive numbers count tokens from the left, negative ones from the right. "a,b,,d" has
        // four tokens, so 3 is the empty one, -4 is "a", 5 and -5 lie outside and give an empty
        // text, and 0 gives NULL.
        int token;
        const char16_t* expected; // null: NULL
    };
    // clang-format off
    const Case cases[] = {
        {u"a,b,,d",  u",",  1,  u"a"},  {u"a,b,,d",  u",",  2,  u"b"},  {u"a,b,,d", u",", 3, u""},
        {u"a,b,,d",  u",",  4,  u"d"},  {u"a,b,,d",  u",",  5,  u""},   {u"a,b,,d", u",", 0, nullptr},
        {u"a,b,,d",  u",",  -1, u"d"},  {u"a,b,,d",  u",",  -2, u""},   {u"a,b,,d", u",", -4, u"a"},
        {u"a,b,,d",  u",",  -5, u""},   {u"a::b::c", u"::", 2,  u"b"},  {u"a::b::c", u"::", -1, u"c"},
        {u"abc",     u",",  1,  u"abc"}, {u"abc",    u",",  -1, u"abc"}, {u"abc",   u",", 2, u""},
        {nullptr,    u",",  1,  nullptr}, {nullptr,  u",",  -1, nullptr},
    };
    // clang-format on
    const auto check = [&](const TString& sql, const Case& c) {
        const DataValue value = Value(connection, u"SELECT " + sql);
        // An empty text and NULL are different answers here, so a null is tested as such before
        // any comparison of texts.
        if (!c.expected)
            EXPECT_TRUE(value.IsNull()) << sql.toStdString() << " gave " << value.GetString().toStdString();
        else
            EXPECT_EQ(value.GetString().toStdString(), TString(c.expected).toStdString())
                << sql.toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            TString::Format(u"%s / %s / %d", c.text ? c.text : u"NULL", c.delimiter, c.token).toStdString());
        // A null text is still given a string type, so the call is formatted as a split of a
        // string.
        const QueryExpressionRef text =
            Literal(c.text ? DataValue::MakeString(c.text) : DataValue(DataValue::SV_NULL, DT_STRING));
        const QueryExpressionRef delimiter = Literal(DataValue::MakeString(c.delimiter));
        const QueryExpressionRef call =
            Call(u"SPLIT", {text, delimiter, Literal(DataValue::MakeInt(c.token))});
        // The token number reaches split_part as an integer: a bigint position does not resolve.
        check(d90.FormatExpression(*call), c);
        // The base dialect is asked only for tokens counted from the left, so the negative cases
        // pass it by.
        if (c.token >= 0)
            check(base.FormatExpression(*call), c);
        // The recursive function takes SQL texts and not expressions, so the text and the
        // delimiter are formatted first and the token number is written as bare digits.
        check(recursive.Format(
                  {d90.FormatExpression(*text), d90.FormatExpression(*delimiter), TString::number(c.token)}),
              c);
    }
}

// PostgreSQL by itself treats nulls as larger than other values, which would put them last when
// ascending. The dialect has to ask for the opposite order explicitly.
TEST_F(PostgreSQLServerTest, OrderingPutsNullsFirstAscendingAndLastDescending) {
    PostgreSQLConnection& connection = Shared();
    const SQLDialect& dialect = *connection.GetDialect();
    // A null between two numbers, so that it cannot be at the right end merely because the rows
    // were left in their first order.
    const TString from = u"(VALUES (2), (NULL), (1)) AS t(x)";
    for (SortDirection direction : {SD_ASCENDING, SD_DESCENDING}) {
        const TString order = dialect.FormatOrderBy(u"", u"x", direction);
        const auto rows = Rows(connection, dialect.FormatSelect(u"x", from.c_str(), nullptr, nullptr, nullptr,
                                                                order.c_str(), -1.0f, SU_ROWS));
        ASSERT_EQ(rows.size(), 3u);
        // With three rows the null has to be at index 0 when ascending and at index 2 when
        // descending.
        EXPECT_TRUE(rows[direction == SD_ASCENDING ? 0 : 2][0].IsNull());
    }
    // IS NOT DISTINCT FROM treats two nulls as equal.
    EXPECT_TRUE(Value(connection, u"SELECT " + dialect.FormatIsDistinct(u"NULL", u"NULL", true)).GetBool());
}

// ---------------------------------------------------------------------------------------------------
// Logins, TLS modes and extras through the connect-string builder.

TEST_F(PostgreSQLServerTest, PasswordsWithConnectStringDelimitersLogIn) {
    // An empty list of logins would let the loop pass without checking anything.
    ASSERT_FALSE(m_server.logins.empty());
    for (const auto& [role, password] : m_server.logins) {
        SCOPED_TRACE(role);
        // A new capture for each role, made before connecting, because the password is looked for
        // in the lines written during the login.
        LogCapture log;
        // Replaces the user and password of the fixture and keeps its other attributes, so only
        // the quoting of the password decides whether the login works.
        auto connection = Connect({
            {TString(DataConnection::attrUsername), TString::fromUtf8(role)    },
            {TString(DataConnection::attrPassword), TString::fromUtf8(password)}
        });
        // Asking the server who is logged in shows that the user name arrived whole as well.
        EXPECT_EQ(Value(*connection, u"SELECT current_user").GetString(), TString::fromUtf8(role));
        EXPECT_FALSE(log.Contains(TString::fromUtf8(password)));
    }
}

// Whether the session of the connection runs over TLS, as the server sees it.
bool SessionUsesTls(DataConnection& connection) {
    // The view has a row for each session, and the filter keeps the row of the session that asks.
    return PostgreSQLServerTest::ValueOf(connection,
                                         u"SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")
        .GetBool();
}

// Turns TLS on for the fixture's server with a fresh self-signed certificate, and off again at the end.
class ServerTls {
public:
    // Makes the certificate first, so a failing openssl throws before the server has been changed.
    // That matters because a constructor that throws never reaches its destructor. The admin role
    // must be allowed to write files on the server and to alter its settings.
    explicit ServerTls(DataConnection& admin) : m_admin(admin) {
        const std::string key = (m_dir / "server.key").string(), crt = (m_dir / "server.crt").string();
        // The key is made without a passphrase, because the server has to load it with nobody
        // there to type one.
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout '" + key +
            "' -out '" + crt + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("openssl could not make a certificate");
        // The files go where the server keeps its data. The permission change further down works
        // on the same path directly, so the server has to run on the test's own machine.
        const TString dataDir =
            PostgreSQLServerTest::ValueOf(admin, u"SELECT current_setting('data_directory')").GetString();
        // The server writes the files itself, so they belong to its account; the key must then be
        // readable by that account alone.
        Run(u"COPY (SELECT unnest(ARRAY[" + Lines(key) + u"])) TO '" + dataDir + u"/zyn-test-server.key'");
        // COPY writes each row as a line, so one array element per line rebuilds the file. The
        // base64 text of such files holds no backslash or tab, which COPY would write as escapes.
        Run(u"COPY (SELECT unnest(ARRAY[" + Lines(crt) + u"])) TO '" + dataDir + u"/zyn-test-server.crt'");
        // The server refuses a private key that its group or others can read, so only the owner
        // keeps access. This must be done before the reload that loads the key.
        std::filesystem::permissions((dataDir + u"/zyn-test-server.key").toStdString(),
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write);
        // A relative name is resolved against the data directory, where the files were just
        // written.
        Run(u"ALTER SYSTEM SET ssl_cert_file = 'zyn-test-server.crt'");
        Run(u"ALTER SYSTEM SET ssl_key_file = 'zyn-test-server.key'");
        Run(u"ALTER SYSTEM SET ssl = on");
        // ALTER SYSTEM only records the settings; the running server takes up all three at this
        // reload.
        Reload();
    }
    // Puts the recorded settings back to the server's own and reloads once at the end, so TLS and
    // its file names change together.
    ~ServerTls() {
        Run(u"ALTER SYSTEM RESET ssl");
        Run(u"ALTER SYSTEM RESET ssl_cert_file");
        Run(u"ALTER SYSTEM RESET ssl_key_file");
        Reload();
    }

private:
    // Goes through the row helper because the function is called by a SELECT, which returns a row.
    void Reload() { PostgreSQLServerTest::RowsOf(m_admin, u"SELECT pg_reload_conf()"); }
    void Run(const TString& sql) { m_admin.GetProtocol()->ExecuteSQLImmediate(sql); }
    // Turns a file into a list of SQL strings, one per line, as in 'first', 'second'. The line
    // ends are dropped here and written again by COPY, and the lines are not escaped, so they must
    // hold no apostrophe.
    static TString Lines(const std::string& file) {
        std::ifstream in(file);
        TString out;
        for (std::string line; std::getline(in, line);)
            out += (out.empty() ? u"'" : u", '") + TString::fromUtf8(line) + u"'";
        return out;
    }

    // Still needed by the destructor, so the connection has to outlive this object. In the test
    // admin is declared first and is therefore destroyed last.
    DataConnection& m_admin;
    TempDir m_dir{"zyn-pg-tls"};
};

// Runs the modes against the server first without and then with TLS, so that a mode changed on its
// way to the driver would show in whether and how the session connects.
TEST_F(PostgreSQLServerTest, TheUsersSSLModeReachesTheDriverUnchanged) {
    const auto with = [](const char16_t* mode) {
        return ConnectionAttributes{
            {TString(DataConnection::attrSSLMode), mode}
        };
    };
    // Without TLS on the server: the modes that allow a plain session connect, the others refuse.
    ASSERT_EQ(Value(Shared(), u"SHOW ssl").GetString(), TString(u"off"));
    // These modes accept a plain session, which is the only kind the server offers at this point.
    for (const char16_t* mode : {u"disable", u"allow", u"prefer"}) {
        SCOPED_TRACE(TString(mode).toStdString());
        auto connection = Connect(with(mode));
        EXPECT_FALSE(SessionUsesTls(*connection));
    }
    // These modes insist on TLS, so without it on the server the connection must fail instead of
    // falling back to a plain session.
    for (const char16_t* mode : {u"require", u"verify-ca", u"verify-full"}) {
        SCOPED_TRACE(TString(mode).toStdString());
        EXPECT_THROW(Connect(with(mode)), DataSourceException);
    }

    // With TLS: prefer and require run over it; verification fails without a trusted root.
    auto admin = Connect();
    // Lasts until the end of the test, so the checks that follow see a server with TLS, and
    // leaving the test by any path turns it off again.
    ServerTls tls(*admin);
    // A new connection is opened for the question, so that the answer comes from a session begun
    // after the reload.
    ASSERT_EQ(Value(*Connect(), u"SHOW ssl").GetString(), TString(u"on"));
    for (const char16_t* mode : {u"prefer", u"require"}) {
        SCOPED_TRACE(TString(mode).toStdString());
        EXPECT_TRUE(SessionUsesTls(*Connect(with(mode))));
    }
    // The server now offers TLS, so a plain session here shows that "disable" itself arrived and
    // not just that TLS was missing.
    EXPECT_FALSE(SessionUsesTls(*Connect(with(u"disable"))));
    // The certificate is self-signed and no root is given to the driver, so a mode that checks it
    // has to refuse the connection.
    EXPECT_THROW(Connect(with(u"verify-full")), DataSourceException);
}

TEST_F(PostgreSQLServerTest, ExtrasMayNotLoadAnotherDriverOrWriteFiles) {
    LogCapture log;
    // Mixes two keys that are to be refused with one that is allowed. The braces around the
    // ConnSettings value keep its spaces and quotes together as one value.
    auto connection = Connect({
        {TString(ODBCConstants::attrODBCConnectStringExtras),
         u"DRIVER=/tmp/evil.so;SAVEFILE=/tmp/zyn-pg-savefile;ConnSettings={SET "
         u"application_name='zyn-extras'}"}
    });
    // The allowed extra has run on the server, which shows that refusing its neighbours did not
    // discard the whole text.
    EXPECT_EQ(Value(*connection, u"SHOW application_name").GetString(), TString(u"zyn-extras"));
    // The installed driver was still the one chosen, so the path given in the extras had no part
    // in the choice.
    EXPECT_TRUE(log.Contains(u"Detected driver: PostgreSQL Unicode"));
    // Each refused key is named, never with its value.
    TString refusals;
    for (const auto& line : log.LinesAt(3))
        refusals += line.text + u"\n";
    EXPECT_TRUE(refusals.contains(u"\"DRIVER\"")) << refusals.toStdString();
    EXPECT_TRUE(refusals.contains(u"\"SAVEFILE\"")) << refusals.toStdString();
    EXPECT_FALSE(refusals.contains(u"/tmp/")) << refusals.toStdString();
}

} // namespace
