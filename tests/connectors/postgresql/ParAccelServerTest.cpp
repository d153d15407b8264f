// The ParAccel connector against the PostgreSQL server of the pg fixture, through psqlODBC installed
// under both ParAccel driver names (psqlODBC's own connect keys come through the extras): the driver
// that suits the server after one reconnection, the session start, capabilities, collation, metadata,
// a streamed query, and the SQL of the dialects that this server also runs.
#include "FamilyServerFixture.h"
#include "connectors/postgresql/ParAccel40Dialect.h"
#include "connectors/postgresql/ParAccelConnection.h"
#include "connectors/postgresql/ParAccelDialect.h"
#include "connectors/postgresql/ParAccelODBCProtocol.h"
#include "connectors/postgresql/PostgreSQLODBCProtocol.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/DialectFunction.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zynmixins/ODBCConstants.h"

namespace {

// Runs the ParAccel connector and its dialect's SQL against a live PostgreSQL server. Prepare
// installs a list of drivers and registers the ParAccel protocol under its class, which has to
// happen before a connection with the attributes from Attributes can connect. The first two tests
// go through that path and differ in whether a driver that suits the server is installed. The last
// one sends the SQL of the 4.0 dialect through a plain PostgreSQL protocol and lets the server
// judge the results.
const TString kClass(ParAccelConstants::valueClassAttr);
const TString kPre40(ParAccelConstants::sDriverName);
const TString k40(ParAccelConstants::sDriverName40);

class ParAccelServerTest : public FamilyServerTest {
protected:
    // Call this first in a test body: the driver list decides which driver the registered creator
    // finds on its first attempt and whether the retry can succeed.
    void Prepare(const std::vector<FamilyDriver>& drivers) {
        m_drivers.Install(drivers);
        Protocol::RegisterProtocol(kClass, ParAccelODBCProtocol::NewProtocol, NormalizeParAccelAttributes,
                                   GetParAccelDriverBitness, ProtocolBase::MatchesConnectionAttr);
    }
    ConnectionAttributes Attributes() const {
        ConnectionAttributes attrs = ServerAttributes(kClass);
        // This assignment overwrites any extras that the base attributes may already hold.
        attrs[TString(ODBCConstants::attrODBCConnectStringExtras)] = PsqlodbcExtras();
        return attrs;
    }
};

TEST_F(ParAccelServerTest, TheSuitableDriverAfterOneReconnectionAndAUTF8Session) {
    InChild([&] {
        // Both ParAccel names are installed, so the retry that prefers the 4.0 name has a driver
        // to find.
        Prepare({
            {kPre40,                "", true},
            {k40,                   "", true},
            {u"PostgreSQL Unicode", "", true}
        });
        auto connection = MakeRefCnt<ParAccelConnection>(Attributes());
        // The capture starts before Connect because the lines checked below are written while
        // connecting.
        LogCapture log;
        connection->Connect();
        // This server's version is above 4.0: the first driver in ascending order is the older one.
        EXPECT_TRUE(log.Contains(u"using incompatible driver \"" + kPre40 + u"\"."));
        EXPECT_TRUE(log.Contains(
            u"ParAccelODBCProtocol::NewProtocol: Connection attempt failed, 1 retries remaining"));
        // The session start runs into an exception on this server, yet the connection goes on to
        // work: the exception is logged and doesn't fail the connect.
        EXPECT_TRUE(log.Contains(u"ParAccelODBCProtocol::InitSession : VeltaraException - "));
        EXPECT_TRUE(log.Contains(u"Connected to ParAccel version \""));
        EXPECT_EQ(connection->GetBaseDialect(), ParAccel40Dialect::Singleton());
        ProtocolRef protocol = connection->GetProtocol();
        for (int capability : {143, 241, 251, 254, 255})
            EXPECT_TRUE(protocol->HasCapability(capability)) << capability;
        EXPECT_FALSE(protocol->HasCapability(CAP_SELECT_INTO));
        EXPECT_FALSE(connection->HasCapability(CAP_CREATE_TEMP_TABLES));
        EXPECT_EQ(Value(*connection, u"SELECT 6 * 7").GetInt(), 42);

        const TString lcCollate = Value(*connection, u"SHOW lc_collate").GetString();
        const TString table = UniqueName(u"zyn_pa_meta");
        protocol->ExecuteSQLImmediate(u"CREATE TABLE " + table + u" (n INTEGER, s TEXT)");
        // The destructor drops the table on every way out of this scope, including an early return
        // from a failed ASSERT. Locals are destroyed in reverse order, so the drop runs after the
        // tuple source declared further down is released and while the protocol, declared earlier,
        // is still alive. Keep that order when moving declarations.
        struct Drop {
            IProtocol& p;
            TString name;
            ~Drop() { p.ExecuteSQLImmediate(u"DROP TABLE " + name); }
        } drop{*protocol, table};
        // The dialect's own bulk insert: one INSERT per row, typed NULLs, texts below the maximum.
        SQLDialect::Rows rows;
        // Every seventh number is a NULL, and the quotes inside the text make the insert depend on
        // correct escaping.
        for (int i = 0; i < 2000; ++i)
            rows.push_back({i % 7 == 0 ? DataValue(DataValue::SV_NULL, DT_INTEGER) : DataValue::MakeInt(i),
                            DataValue::MakeString(TString::Format(u"row %d 'q'", i))});
        const MetadataRecordList columns = {MetadataRecord(MetadataRecord::MC_COLUMN, u"n", 3, DT_INTEGER),
                                            MetadataRecord(MetadataRecord::MC_COLUMN, u"s", 129, DT_STRING)};
        const auto statements = ParAccelDialect::Singleton()->FormatInsert(table.c_str(), columns, rows);
        // The 2000 rows don't fit into one statement text, so the whole list has to be executed;
        // otherwise the counts below fall short.
        EXPECT_GT(statements.size(), 1u);
        for (const TString& statement : statements)
            protocol->ExecuteSQLImmediate(statement);
        // The NULL rows are 0, 7, 14 and so on up to 1995, which makes 1995 / 7 + 1 = 286.
        EXPECT_EQ(Value(*connection, u"SELECT COUNT(*) FROM " + table + u" WHERE n IS NULL").GetInt(), 286);

        // The relation tells LoadMetadata which table to describe, so it is set first.
        connection->SetRelation(MakeRefCnt<SQLTableRelation>(u"T", QualifiedName(u"public", table)));
        MetadataRecordList described;
        connection->LoadMetadata(described);
        ASSERT_EQ(described.size(), 2u);
        EXPECT_EQ(described[0].GetLocalType(), DT_INTEGER);
        // The collation is read after LoadMetadata and compared with the server's own lc_collate
        // setting, put through the same locale parser, so the test holds whatever locale the
        // server uses.
        EXPECT_EQ(connection->GetCollation(), ParAccelDialect::Singleton()->CollationFromLocale(lcCollate));

        SQLQuery query(u"SELECT s FROM " + table + u" ORDER BY s", false);
        TupleSourceRef source = protocol->RunQuery(query, {});
        int count = 0;
        // HasMoreTuples is asked before each NextTuple, and the loop runs to the end, so the count
        // proves that the stream delivers the rows completely.
        while (source->HasMoreTuples()) {
            source->NextTuple();
            ++count;
        }
        EXPECT_EQ(count, 2000);
    });
}

// The server is newer than 4.0, so the older driver, the one ParAccel name installed, is rejected
// after the first attempt. The retry then asks for the 4.0 name, which isn't there.
TEST_F(ParAccelServerTest, WithoutTheSuitableDriverTheConnectFails) {
    InChild([&] {
        Prepare({
            {kPre40, "", true}
        });
        auto connection = MakeRefCnt<ParAccelConnection>(Attributes());
        try {
            connection->Connect();
            // ADD_FAILURE records the failure without returning, so the IsConnected check after
            // the try block still runs.
            ADD_FAILURE() << "connected with a driver that does not suit the server";
        } catch (const DataSourceException& e) {
            // The second attempt names no driver: the driver manager's failure passes on.
            EXPECT_EQ(e.GetType(), DataSourceExceptionType::DriverCannotConnect)
                << e.GetConcatenatedMessages().toStdString();
        }
        EXPECT_FALSE(connection->IsConnected());
    });
}

TEST_F(ParAccelServerTest, TheRowsThisServerCanRunComputeTheirValues) {
    InChild([&] {
        // The queries below run through the PostgreSQL protocol, so its driver is the one this
        // test needs.
        Prepare({
            {u"PostgreSQL Unicode", "", true}
        });
        ProtocolRef admin = MakeRefCnt<PostgreSQLODBCProtocol>(
            ServerAttributes(TString(PostgreSQLConstants::valueClassAttr)));
        const ParAccel40Dialect& d40 = *ParAccel40Dialect::Singleton();
        using E = Expression;
        // The argument types select the overload, and the values are SQL texts put into its
        // template. The expected value is SQL text as well; the word NULL there asks for a null
        // test instead of a comparison.
        struct Case {
            const char16_t* name;
            std::vector<E::Type> args;
            std::vector<TString> values;
            const char16_t* expected;
        };
        // The NULL rows cover input without a result: a negative base with a fractional exponent,
        // and a character code of 300. In the FIND rows 'c' stands at positions 3 and 6 of
        // 'abcabc', so a search from 4 gives 6 and one from 2.5 gives 3.
        const Case cases[] = {
            {u"^",     {E::ET_REAL, E::ET_REAL},                 {u"2.0", u"10.0"},                   u"1024"  },
            {u"^",     {E::ET_REAL, E::ET_REAL},                 {u"-8.0", u"0.5"},                   u"NULL"  },
            {u"POWER", {E::ET_REAL, E::ET_INT},                  {u"3.0", u"2"},                      u"9"     },
            {u"+",     {E::ET_STRING, E::ET_STRING},             {u"'ab'", u"'cd'"},                  u"'abcd'"},
            {u"FIND",  {E::ET_STRING, E::ET_STRING, E::ET_INT},  {u"'abcabc'", u"'c'", u"4"},         u"6"     },
            {u"FIND",  {E::ET_STRING, E::ET_STRING, E::ET_REAL}, {u"'abcabc'", u"'c'", u"2.5"},       u"3"     },
            {u"INT",   {E::ET_REAL},                             {u"CAST(42.0 AS DOUBLE PRECISION)"}, u"42"    },
            {u"CHAR",  {E::ET_INT},                              {u"65"},                             u"'A'"   },
            {u"CHAR",  {E::ET_REAL},                             {u"300.0"},                          u"NULL"  },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(TString(c.name).toStdString());
            // The overload must match the argument types exactly. A null result ends the body at
            // the ASSERT, before the pointer is used.
            const DialectFunction* fn = d40.GetFunctionTable().FindExact(c.name, c.args);
            ASSERT_NE(fn, nullptr);
            const TString sql = fn->Format(c.values);
            // In SQL a comparison with NULL is never true, so an expected NULL needs IS NULL. For
            // the other rows COALESCE turns an unexpected NULL into FALSE, so the check fails
            // plainly instead of reading a null value as a boolean.
            const TString test = TString(c.expected) == u"NULL" ? u"(" + sql + u") IS NULL"
                                                                : u"(" + sql + u") = " + c.expected;
            EXPECT_TRUE(Value(*admin, u"SELECT COALESCE(" + test + u", FALSE)").GetBool())
                << sql.toStdString();
        }
        // Date-part formulas of 3.5 and of the base that are this server's SQL too.
        const TString when = u"(TIMESTAMP '2021-03-04 05:06:07')";
        const auto& table = d40.GetFunctionTable();
        // The result is cast to TEXT on the server so that timestamps, names and numbers can be
        // compared as strings.
        auto run = [&](E::DateFunction fn, E::DatePart part) {
            return Value(*admin,
                         u"SELECT CAST((" +
                             DialectFunction::Substitute(*table.FindDatepartFormula(fn, part), {u"", when}) +
                             u") AS TEXT)")
                .GetString();
        };
        EXPECT_EQ(run(E::DF_DATETRUNC, E::DP_QUARTER), TString(u"2021-01-01 00:00:00"));
        EXPECT_EQ(run(E::DF_DATENAME, E::DP_WEEKDAY), TString(u"Thursday"));
        // 4 March 2021 is day 31 + 28 + 4 = 63, and the formula pads it to three digits.
        EXPECT_EQ(run(E::DF_DATENAME, E::DP_DAYOFYEAR), TString(u"063"));
        // Literals read back.
        EXPECT_EQ(Value(*admin, u"SELECT " + d40.FormatDataValue(
                                                 DataValue::MakeDatetime(DateTime(2021, 3, 4, 5, 6, 7))))
                      .GetString(),
                  TString(u"2021-03-04 05:06:07"));
        EXPECT_TRUE(Value(*admin, u"SELECT " + d40.FormatDataValue(DataValue::MakeBool(true))).GetBool());
        // Two quarters are six months. The server compares the intervals, so the literal may be
        // spelled in any equivalent way.
        EXPECT_EQ(Value(*admin,
                        u"SELECT " + d40.FormatIntervalLiteral(2, E::DP_QUARTER) + u" = INTERVAL '6 months'")
                      .GetBool(),
                  true);
    });
}

} // namespace
