// The Aster nCluster connector against the PostgreSQL server of the pg fixture, through psqlODBC
// installed under the Aster driver names: driver choice by family, the oldest family's options,
// capabilities, collation, metadata, a streamed query, and the dialect's SQL that this server runs.
#include "FamilyServerFixture.h"
#include "connectors/postgresql/AsterNCluster46Dialect.h"
#include "connectors/postgresql/AsterNClusterConnection.h"
#include "connectors/postgresql/AsterNClusterODBCProtocol.h"
#include "connectors/postgresql/PostgreSQLODBCProtocol.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DialectFunction.h"
#include "platform/zyndata/SQLTableRelation.h"

namespace {

// Each test body runs in a forked child, calls Prepare to install psqlODBC under chosen driver
// names, and compares what the live server returns with fixed values. Prepare has to come before
// the first protocol of the body, because the driver lists are read once per process. The first
// test follows a connection from Connect through an insert, the metadata and a streamed query; the
// second creates a protocol without a connection; the third takes SQL text from the Aster dialect
// and runs it through a plain PostgreSQL protocol.
const TString kClass(AsterNClusterConstants::valueClassAttr);

class AsterNClusterServerTest : public FamilyServerTest {
protected:
    // Writes the driver lists first, then registers for kClass the creator, the attribute
    // normaliser, the bitness callback and the matcher that a connection of this class needs.
    // Called inside the child, so neither the environment nor the registration reaches the parent
    // or another test.
    void Prepare(const std::vector<FamilyDriver>& drivers) {
        m_drivers.Install(drivers);
        Protocol::RegisterProtocol(kClass, AsterNClusterODBCProtocol::NewProtocol,
                                   NormalizeAsterNClusterAttributes, GetAsterNClusterDriverBitness,
                                   ProtocolBase::MatchesConnectionAttr);
    }
};

// Both names lead to the same psqlODBC library, so the chosen family shows only in its effects:
// the expected charset, which the next test finds set when nCluster is the sole name, has to be
// empty here.
TEST_F(AsterNClusterServerTest, TheNewestDriverFamilyConnectsDescribesAndStreams) {
    // An ASSERT inside the lambda returns from the lambda only; InChild then turns the recorded
    // failure into exit code 1, which fails the test in the parent.
    InChild([&] {
        Prepare({
            {u"Aster ODBC Driver", "", true},
            {u"nCluster",          "", true}
        });
        auto connection = MakeRefCnt<AsterNClusterConnection>(ServerAttributes(kClass));
        // The capture has to exist before Connect, or the version line checked below would be
        // missed.
        LogCapture log;
        connection->Connect();
        EXPECT_TRUE(log.Contains(u"Connected to AsterNCluster version \""));
        EXPECT_EQ(connection->GetBaseDialect(), AsterNCluster46Dialect::Singleton());
        ProtocolRef protocol = connection->GetProtocol();
        EXPECT_TRUE(protocol->HasCapability(205));
        EXPECT_FALSE(protocol->IsCapabilityDefined(208)) << "psqlODBC's driver version is above 4.6";
        EXPECT_TRUE(
            protocol->GetConnectionAttribute(TString(AsterNClusterConstants::attrExpectedCharset)).empty());

        // The table is an ordinary one on a server shared with other test processes, so its name
        // carries the process id and a counter.
        const TString table = UniqueName(u"zyn_as_meta");
        protocol->ExecuteSQLImmediate(u"CREATE TABLE " + table + u" (n INTEGER, s TEXT, b BOOLEAN)");
        // Drops the table on each way out of the body, a failed ASSERT included. It is declared
        // after the protocol it refers to and before the query source, so the source is destroyed
        // first and the protocol is still alive when the DROP runs.
        struct Drop {
            IProtocol& p;
            TString name;
            ~Drop() { p.ExecuteSQLImmediate(u"DROP TABLE " + name); }
        } drop{*protocol, table};
        // The 4.6 bulk insert: every row in one statement, strings with escapes.
        SQLDialect::Rows rows;
        // The flag is true for 0, 3, 6 up to 2997, which makes the 1000 rows counted below. Each
        // string holds a non-ASCII letter, a line break and a single quote, so that charset and
        // escaping are both exercised.
        for (int i = 0; i < 3000; ++i)
            rows.push_back({DataValue::MakeInt(i), DataValue::MakeString(TString::Format(u"r\u00e9\n%d'", i)),
                            DataValue::MakeBool(i % 3 == 0)});
        // The columns stand in the order of the values in each row and of the CREATE TABLE.
        const MetadataRecordList columns = {MetadataRecord(MetadataRecord::MC_COLUMN, u"n", 3, DT_INTEGER),
                                            MetadataRecord(MetadataRecord::MC_COLUMN, u"s", 130, DT_STRING),
                                            MetadataRecord(MetadataRecord::MC_COLUMN, u"b", 11, DT_BOOLEAN)};
        const auto statements =
            AsterNCluster46Dialect::Singleton()->FormatInsert(table.c_str(), columns, rows);
        // Has to stop the body on failure, since only statements[0] is executed: a second
        // statement would leave rows out.
        ASSERT_EQ(statements.size(), 1u);
        protocol->ExecuteSQLImmediate(statements[0]);
        EXPECT_EQ(Value(*connection, u"SELECT COUNT(*) FROM " + table + u" WHERE b").GetInt(), 1000);
        EXPECT_EQ(Value(*connection, u"SELECT s FROM " + table + u" WHERE n = 12").GetString(),
                  TString(u"r\u00e9\n12'"));

        // LoadMetadata describes the connection's relation, so the relation is set first. The
        // CREATE TABLE named no schema, and the table is looked up here under public.
        connection->SetRelation(MakeRefCnt<SQLTableRelation>(u"T", QualifiedName(u"public", table)));
        MetadataRecordList described;
        connection->LoadMetadata(described);
        // Guards the indexing that follows.
        ASSERT_EQ(described.size(), 3u);
        EXPECT_EQ(described[0].GetLocalType(), DT_INTEGER);
        EXPECT_EQ(described[1].GetLocalType(), DT_STRING);
        EXPECT_EQ(connection->GetCollation(), GetBinaryCollation());

        SQLQuery query(u"SELECT n FROM " + table + u" ORDER BY n", false);
        TupleSourceRef source = protocol->RunQuery(query, {});
        std::int64_t sum = 0;
        while (source->HasMoreTuples())
            sum += source->NextTuple()->GetDataValue(0).GetInt();
        // 0 + 1 + ... + 2999 = 4498500. A single row lost or read twice changes the sum, unless it
        // is the row with 0.
        EXPECT_EQ(sum, 2999LL * 3000 / 2);
    });
}

// With nCluster as the only installed name, the choice has to fall on the oldest family. The
// protocol comes straight from the creator, so what is seen here was set by the protocol and not
// by a connection.
TEST_F(AsterNClusterServerTest, TheOldestFamilyGetsItsOptionsAndCharset) {
    InChild([&] {
        Prepare({
            {u"nCluster", "", true}
        });
        ProtocolRef protocol = AsterNClusterODBCProtocol::NewProtocol(ServerAttributes(kClass));
        EXPECT_EQ(protocol->GetConnectionAttribute(TString(AsterNClusterConstants::attrExpectedCharset)),
                  TString(AsterNClusterConstants::valueCharsetUTF8));
        // BOOLSASCHAR=0 reads booleans as booleans.
        EXPECT_EQ(Rows(*protocol, u"SELECT TRUE").front().front().GetType(), DT_BOOLEAN);
    });
}

TEST_F(AsterNClusterServerTest, TheRowsThisServerCanRunComputeTheirValues) {
    InChild([&] {
        Prepare({
            {u"PostgreSQL Unicode", "", true}
        });
        // The SQL under test is Aster's, but the session is an ordinary PostgreSQL one, so no
        // Aster connect options influence the results.
        ProtocolRef admin = MakeRefCnt<PostgreSQLODBCProtocol>(
            ServerAttributes(TString(PostgreSQLConstants::valueClassAttr)));
        const AsterNCluster46Dialect& d = *AsterNCluster46Dialect::Singleton();
        using E = Expression;
        // The argument types select the overload, while values and expected are SQL text pasted
        // into the statement; that is why strings carry their own quotes. An expected NULL asks
        // for an IS NULL test.
        struct Case {
            const char16_t* name;
            std::vector<E::Type> args;
            std::vector<TString> values;
            const char16_t* expected;
        };
        // The rows favour edges: COT and LN of 0 and SPACE of -1 give NULL instead of a server
        // error, INT cuts -2.9 toward zero to -2, CHAR drops the fraction of 65.7, and FIND with
        // start 0.0 searches from the beginning and finds 'c' at 3.
        const Case cases[] = {
            {u"^",             {E::ET_REAL, E::ET_REAL},                   {u"2.0", u"10.0"},             u"1024"  },
            {u"^",             {E::ET_REAL, E::ET_INT},                    {u"-8.0", u"2"},               u"64"    },
            {u"ABS",           {E::ET_INT},                                {u"-3"},                       u"3"     },
            {u"COT",           {E::ET_REAL},                               {u"0.0"},                      u"NULL"  },
            {u"SIGN",          {E::ET_REAL},                               {u"-2.5"},                     u"-1"    },
            {u"%",             {E::ET_INT, E::ET_INT},                     {u"7", u"3"},                  u"1"     },
            {u"ROUND",         {E::ET_REAL, E::ET_INT},                    {u"2.345", u"2"},              u"2.35"  },
            {u"ROUND",         {E::ET_REAL, E::ET_REAL},                   {u"2.345", u"2.0"},            u"2.35"  },
            {u"+",             {E::ET_STRING, E::ET_STRING},               {u"'ab'", u"'cd'"},            u"'abcd'"},
            {u"ASCII",         {E::ET_STRING},                             {u"'A'"},                      u"65"    },
            {u"CHAR",          {E::ET_REAL},                               {u"65.7"},                     u"'A'"   },
            {u"REPLACE",       {E::ET_STRING, E::ET_STRING, E::ET_STRING}, {u"'aXb'", u"'X'", u"'y'"},    u"'ayb'" },
            {u"SPACE",         {E::ET_INT},                                {u"3"},                        u"'   '" },
            {u"SPACE",         {E::ET_REAL},                               {u"-1.0"},                     u"NULL"  },
            {u"FIND",          {E::ET_STRING, E::ET_STRING, E::ET_INT},    {u"'abcabc'", u"'c'", u"4"},   u"6"     },
            {u"FIND",          {E::ET_STRING, E::ET_STRING, E::ET_REAL},   {u"'abcabc'", u"'c'", u"0.0"}, u"3"     },
            {u"INT",           {E::ET_REAL},                               {u"-2.9"},                     u"-2"    },
            {u"INT",           {E::ET_STRING},                             {u"'42.9'"},                   u"42"    },
            {u"LN",            {E::ET_REAL},                               {u"0.0"},                      u"NULL"  },
            {u"LOG",           {E::ET_REAL},                               {u"100.0"},                    u"2"     },
            {u"LOG",           {E::ET_REAL, E::ET_REAL},                   {u"8.0", u"2.0"},              u"3"     },
            {u"LEFT_INTERNAL", {E::ET_STRING, E::ET_INT},                  {u"'abcdef'", u"0"},           u"'a'"   },
            {u"MID_INTERNAL",  {E::ET_STRING, E::ET_INT, E::ET_INT},       {u"'abcdef'", u"2", u"3"},     u"'bcd'" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(TString(c.name).toStdString());
            // Looks the overload up by its exact types, so ROUND with an integer and with a real
            // second argument are two separate checks.
            const DialectFunction* fn = d.GetFunctionTable().FindExact(c.name, c.args);
            ASSERT_NE(fn, nullptr);
            const TString sql = fn->Format(c.values);
            // Comparing with = NULL would itself yield NULL, hence the separate IS NULL form. The
            // ABS row becomes (sql) = 3.
            const TString plain = TString(c.expected) == u"NULL" ? u"(" + sql + u") IS NULL"
                                                                 : u"(" + sql + u") = " + c.expected;
            // An unexpected NULL result makes the comparison NULL; COALESCE turns that into FALSE,
            // so the case fails plainly.
            EXPECT_TRUE(Value(*admin, u"SELECT COALESCE(" + plain + u", FALSE)").GetBool())
                << sql.toStdString();
        }
        // Date-part formulas; 2021-03-04 is a Thursday, 2021-01-01 a Friday; Monday (1) starts the week.
        const auto& table = d.GetFunctionTable();
        // The empty string inserted in front takes index 0, so the caller's arguments start at
        // index 1. The cast to TEXT lets timestamps, numbers and names be compared the same way.
        auto run = [&](const TString* formula, std::vector<TString> args) {
            args.insert(args.begin(), TString());
            return Value(*admin,
                         u"SELECT CAST((" + DialectFunction::Substitute(*formula, args) + u") AS TEXT)")
                .GetString();
        };
        const TString when = u"(TIMESTAMP '2021-03-04 05:06:07')";
        EXPECT_EQ(run(table.FindDatepartFormula(E::DF_DATETRUNC, E::DP_QUARTER), {when}),
                  TString(u"2021-01-01 00:00:00"));
        // Thursday is 5 when Sunday counts as 1.
        EXPECT_EQ(run(table.FindDatepartFormula(E::DF_DATEPART, E::DP_WEEKDAY), {when}), TString(u"5"));
        // The partial week of 1 January counts as week 1, which puts 4 March in week 10; ISO
        // numbering would give 9.
        EXPECT_EQ(run(table.FindDatepartFormula(E::DF_DATEPART, E::DP_WEEK), {when}), TString(u"10"));
        // The last Monday on or before 4 March 2021 is 1 March.
        EXPECT_EQ(run(table.FindDatepartFormulaForCustomSOW(E::DF_DATETRUNC, E::DP_WEEK), {when, u"1"}),
                  TString(u"2021-03-01 00:00:00"));
        // Sunday to Monday is one day but crosses one Monday week start, so the difference is 1.
        EXPECT_EQ(run(table.FindDatepartFormulaForCustomSOW(E::DF_DATEDIFF, E::DP_WEEK),
                      {u"(TIMESTAMP '2021-03-07 00:00:00')", u"(TIMESTAMP '2021-03-08 00:00:00')", u"1"}),
                  TString(u"1"));
        // PostgreSQL's to_char can pad day names with blanks, so the result is trimmed before the
        // comparison.
        EXPECT_EQ(run(table.FindDatepartFormula(E::DF_DATENAME, E::DP_WEEKDAY), {when}).trimmed(),
                  TString(u"Thursday"));
        // Literals read back, escapes included.
        for (const char16_t* text : {u"plain", u"it's", u"a\nb\tc", u"back\\slash", u"\u00e9\u5e74"})
            EXPECT_EQ(Value(*admin, u"SELECT " + d.FormatDataValue(DataValue::MakeString(text))).GetString(),
                      TString(text));
        // A join without a condition still reads every pair.
        EXPECT_EQ(Value(*admin, u"SELECT COUNT(*) FROM " + d.FormatJoin(u"(VALUES (1), (2)) AS a(x)",
                                                                        u"(VALUES (1), (2), (3)) AS b(y)",
                                                                        SQL_JOIN_INNER, nullptr))
                      .GetInt(),
                  6);
    });
}

} // namespace
