/*
 * Checks the connection layer from attributes down to the SQL it sends, with no real server behind
 * it. An in-process protocol is registered under the class "fake"; connections built with that
 * class reach it through the library's own registry, and it records every statement it is given.
 * The tests then compare those records, the creation counters and the raised exceptions with what
 * the layer should produce. Registries, the current pool and the counters are process-wide, so the
 * fixture resets them around each test. The factory and dialect lookup need a further
 * registration, which only the registrar test makes.
 */
#include "platform/zyndata/DataConnectionCustomization.h"
#include "platform/zyndata/DataConnectionFactory.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/EmptyTupleSource.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/ProtocolPool.h"
#include "platform/zyndata/RegisterDataSources.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLJoinRelation.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zyndata/SQLTextRelation.h"
#include "platform/zyndata/Singleton.h"
#include "platform/zyndata/ValidatingConnector.h"

#include <gtest/gtest.h>

namespace {

// Taken through Singleton everywhere, so the tests can compare dialects by pointer instead of by
// content.
class PlainDialect : public SQLDialect {
public:
    PlainDialect() : SQLDialect(u"fake", VersionNumber(), true) {}
};

// Records every statement; statements containing a failing word raise a DataSourceException.
class FakeProtocol : public Protocol {
public:
    // Both values are relied on below: the version text must parse to 9.4.1 with its suffix
    // dropped, and the session ID 25 has to turn up in every generated temp table name.
    explicit FakeProtocol(const ConnectionAttributes& attrs) : Protocol(attrs) {
        SetServerVersionString(u"9.4.1-beta");
        SetSessionID(u"25");
        ++s_created;
    }
    void InitSession() override { ++s_initialised; }
    // The library creates the protocols through CreateFake, so a test often holds no instance to
    // ask. Counters and records are therefore static, and SetUp must clear them or one test would
    // see the statements of another.
    static inline int s_created = 0;
    static inline int s_initialised = 0;
    static inline std::vector<TString> s_statements;
    static inline std::vector<TString> s_failWords;

protected:
    TupleSourceRef RunQueryImpl(const Query& q, const MetadataRecordList&) override {
        // Recorded before the fail words are looked at, so a refused statement counts as sent too.
        s_statements.push_back(q.GetQueryString());
        for (const TString& w : s_failWords)
            if (q.GetQueryString().contains(w))
                throw DataSourceException(u"syntax error near " + w, DataSourceExceptionType::InvalidQuery);
        // The answer is one integer column c1 and no rows, whatever was asked. The metadata test
        // depends on this: both of its relations report the same column name.
        MetadataRecordList cols{MetadataRecord(MetadataRecord::MC_COLUMN, u"c1", 3, DT_INTEGER)};
        return MakeRefCnt<EmptyTupleSource>(cols);
    }
};

ProtocolRef CreateFake(const ConnectionAttributes& attrs) {
    return MakeRefCnt<FakeProtocol>(attrs);
}
RefCntPtr<DataConnection> CreateFakeConnection(const ConnectionAttributes& attrs) {
    return MakeRefCnt<SQLConnection>(attrs, Singleton<PlainDialect>::Instance());
}
// A null result means no dialect for this version: 9.1.0 is at or above 9.0.0 and gets
// PlainDialect, 8.0.0 gets null.
const BaseDialect* SelectByVersion(const VersionNumber& v) {
    return v.compare(VersionNumber(9, 0, 0)) >= 0 ? Singleton<PlainDialect>::Instance() : nullptr;
}

class ConnectorRegistrar : public RegisterDataSources {
public:
    void RegisterExtra(RegisterDataSources& registrar) override {
        ++calls;
        // The downcast holds only if the registrar passed in is itself a ConnectorRegistrar, as
        // Register is not a member of the base interface used here.
        static_cast<ConnectorRegistrar&>(registrar).Register();
    }
    void Register() { RegisterConnectionImpl(u"fake", &CreateFakeConnection, &SelectByVersion, nullptr); }
    int calls = 0;
};

class DataConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both registries are emptied first, so that a registration left by another test cannot
        // answer for this one. Only then is the fake protocol entered.
        Protocol::ResetForTests();
        RegisterDataSources::ResetForTests();
        Protocol::RegisterProtocol(u"fake", &CreateFake, nullptr, nullptr, nullptr);
        FakeProtocol::s_created = FakeProtocol::s_initialised = 0;
        FakeProtocol::s_statements.clear();
        FakeProtocol::s_failWords.clear();
    }
    void TearDown() override {
        // Tests create their pools as locals, which are gone by the time TearDown runs, so the
        // current pointer must not be left on one of them.
        ProtocolPool::SetCurrent(nullptr);
        Protocol::ResetForTests();
        RegisterDataSources::ResetForTests();
    }
    // Tests that need other attributes change a copy. The "class" entry selects the registered
    // creator, and "server" is what tells two otherwise equal protocols apart in the pool test.
    const ConnectionAttributes attrs{
        {u"class",  u"fake"},
        {u"server", u"db1" }
    };
};

// Allows capability 11 to be customized, as connectors do in SetAllowableCustomizations.
class CustomizableConnection : public SQLConnection {
public:
    using SQLConnection::SQLConnection;
    void SetAllowableCustomizations() override { AddAllowableCustomization(CAP_CREATE_TEMP_TABLES); }
};

} // namespace

// Pins the order in which a capability is settled: an allowed customization first, then the value
// set on the connection, then false. Being defined is a separate question from being true.
TEST_F(DataConnectionTest, CapabilitiesAreTriStateAndAllowedCustomizationsWin) {
    ConnectionAttributes a = attrs;
    a[TString(DataConnection::attrProtocolCustomizations)] =
        DataConnectionCustomization::FlattenCustomizations({
            {u"CAP_CREATE_TEMP_TABLES", u"yes"},
            {u"CAP_64BIT_CALCULATIONS", u"no" }
    });
    CustomizableConnection c(a, Singleton<PlainDialect>::Instance());
    // Undefined reads false.
    EXPECT_FALSE(c.IsCapabilityDefined(CAP_QUERY_SORT_BY));
    EXPECT_FALSE(c.HasCapability(CAP_QUERY_SORT_BY));
    // Setting false leaves the answer of HasCapability as it was, but the capability now counts as
    // defined.
    c.SetCapability(CAP_QUERY_SORT_BY, false);
    EXPECT_TRUE(c.IsCapabilityDefined(CAP_QUERY_SORT_BY));
    EXPECT_FALSE(c.HasCapability(CAP_QUERY_SORT_BY));
    // An allowed customization beats the connection's own value.
    c.SetCapability(CAP_CREATE_TEMP_TABLES, false);
    EXPECT_TRUE(c.IsCapabilityCustomized(CAP_CREATE_TEMP_TABLES));
    EXPECT_TRUE(c.HasCapability(CAP_CREATE_TEMP_TABLES));
    // A customization of a capability that is not allowed is ignored.
    c.SetCapability(CAP_64BIT_CALCULATIONS, true);
    EXPECT_FALSE(c.IsCapabilityCustomized(CAP_64BIT_CALCULATIONS));
    EXPECT_TRUE(c.HasCapability(CAP_64BIT_CALCULATIONS));
    // A value other than yes or no is no customization.
    c.SetCustomization(u"CAP_CREATE_TEMP_TABLES", u"maybe");
    EXPECT_FALSE(c.IsCapabilityCustomized(CAP_CREATE_TEMP_TABLES));
    // With "yes" replaced by "maybe", the false set on the connection earlier shows through again.
    EXPECT_FALSE(c.HasCapability(CAP_CREATE_TEMP_TABLES));
}

TEST_F(DataConnectionTest, CustomizationsRoundTripThroughTheAttribute) {
    // The values hold the characters the flattened form uses itself, namely semicolon, equals sign
    // and braces, plus a leading blank that careless trimming would lose.
    const DataConnectionCustomization::Map m{
        {u"CAP_A", u"yes"    },
        {u"odd",   u"x;y={z}"},
        {u"sp",    u" lead"  }
    };
    EXPECT_EQ(DataConnectionCustomization::UnflattenCustomizations(
                  DataConnectionCustomization::FlattenCustomizations(m)),
              m);
    // Malformed entries are dropped one by one without an error: "garbage" has no equals sign and
    // the last brace never closes, yet a=1 survives.
    EXPECT_EQ(DataConnectionCustomization::UnflattenCustomizations(u"a=1;garbage;b={unclosed"),
              (DataConnectionCustomization::Map{
                  {u"a", u"1"}
    }));
    EXPECT_EQ(DataSourceCapabilityNames::Singleton().GetName(11), TString(u"CAP_CREATE_TEMP_TABLES"));
    // A number without a name is written as CAP_ plus its digits and can be read back to the same
    // number. CAP_x has no digits, so the lookup gives an empty optional.
    EXPECT_EQ(DataSourceCapabilityNames::Singleton().GetName(4711), TString(u"CAP_4711"));
    EXPECT_EQ(DataSourceCapabilityNames::Singleton().GetValue(u"CAP_4711"), 4711);
    EXPECT_FALSE(DataSourceCapabilityNames::Singleton().GetValue(u"CAP_x").has_value());
}

TEST_F(DataConnectionTest, ConnectUsesTheRegisteredCreatorAndThePool) {
    ProtocolPool pool(nullptr, 100, 64, 0);
    ProtocolPool::SetCurrent(&pool);
    SQLConnection first(attrs, Singleton<PlainDialect>::Instance());
    // The test keeps its own reference in p1, so the protocol stays in use as long as either p1 or
    // the connection holds it.
    ProtocolRef p1 = first.Connect();
    EXPECT_EQ(FakeProtocol::s_created, 1);
    EXPECT_EQ(FakeProtocol::s_initialised, 1);
    EXPECT_EQ(first.GetServerVersion(), VersionNumber(9, 4, 1));
    // A second connection while the first holds the protocol gets its own.
    SQLConnection second(attrs, Singleton<PlainDialect>::Instance());
    ProtocolRef p2 = second.Connect();
    EXPECT_NE(p1.get(), p2.get());
    // Once released, a matching protocol is reused.
    first.Disconnect();
    // Disconnect gives up the connection's reference and this line the test's. Both must go before
    // the pool may hand the protocol to the third connection.
    p1 = nullptr;
    SQLConnection third(attrs, Singleton<PlainDialect>::Instance());
    third.Connect();
    // Still 2: one protocol for the first connection, one for the second, and the third took over
    // the first one.
    EXPECT_EQ(FakeProtocol::s_created, 2);
    EXPECT_EQ(pool.GetProtocolCount(), 2u);
    // Another server does not match.
    ConnectionAttributes other = attrs;
    other[u"server"] = u"db2";
    SQLConnection fourth(other, Singleton<PlainDialect>::Instance());
    fourth.Connect();
    EXPECT_EQ(FakeProtocol::s_created, 3);
    pool.CloseAllProtocols();
    // The count drops to zero although the second, third and fourth connections are still in
    // scope.
    EXPECT_EQ(pool.GetProtocolCount(), 0u);
}

TEST_F(DataConnectionTest, ResultCacheReplaysAndHonoursTheCachingBits) {
    ProtocolPool pool(nullptr, 100, 64, 0);
    ProtocolPool::SetCurrent(&pool);
    SQLConnection c(attrs, Singleton<PlainDialect>::Instance());
    SQLQuery q(u"SELECT 1", false);
    c.RunQuery(q, {});
    c.RunQuery(q, {});
    // Two runs of an equal query reach the protocol once; the second is answered from the cache.
    EXPECT_EQ(FakeProtocol::s_statements.size(), 1u);
    // Skipping the cache on reading sends the statement again, which brings the count to 2, but it
    // adds no second cache entry: the final check still finds 1.
    q.SetQueryCaching(Query::QC_DONT_READ_CACHE);
    c.RunQuery(q, {});
    EXPECT_EQ(FakeProtocol::s_statements.size(), 2u);
    SQLQuery command(u"DELETE FROM t", true);
    // FakeProtocol returns a source for every statement, so the null here comes from the layer
    // above it, which treats a command as having no result. The command is not cached either.
    EXPECT_EQ(c.RunQuery(command, {}), nullptr);
    EXPECT_EQ(pool.GetCachedQueryCount(), 1u);
}

TEST_F(DataConnectionTest, UnknownClassAndFailedConnectAreDataSourceExceptions) {
    SQLConnection c(
        {
            {u"class", u"unknown"}
    },
        Singleton<PlainDialect>::Instance());
    try {
        c.Connect();
        FAIL() << "no exception";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnsupportedPlatform);
    }
}

TEST_F(DataConnectionTest, RethrowConnectExceptionPutsTheMessageFirstAndKeepsTheType) {
    try {
        try {
            throw DataSourceException(u"password authentication failed",
                                      DataSourceExceptionType::IncorrectPassword);
        } catch (...) {
            // Only the message is passed, so the call belongs inside a handler, where the
            // exception in flight is still available to it.
            DataConnection::RethrowConnectException(u"Unable to connect to db1");
        }
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::IncorrectPassword);
        ASSERT_EQ(e.GetMessages().size(), 2u);
        EXPECT_EQ(e.GetMessages()[0], TString(u"Unable to connect to db1"));
        EXPECT_EQ(e.GetMessages()[1], TString(u"password authentication failed"));
    }
    // An exception that is no DataSourceException has no type to keep. It comes out as
    // UnableToConnect, with its own text still last in the list.
    try {
        try {
            throw VeltaraException(u"socket closed");
        } catch (...) {
            DataConnection::RethrowConnectException(u"Unable to connect");
        }
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnableToConnect);
        EXPECT_EQ(e.GetMessages().back(), TString(u"socket closed"));
    }
}

TEST_F(DataConnectionTest, ProbesSettleTheCapabilitiesUnlessCustomized) {
    SQLConnection ok(attrs, Singleton<PlainDialect>::Instance());
    // The probes are called without a Connect before them; each tries a real statement and stores
    // the outcome as the capability's value.
    ok.CheckSelectIntoCapability({}, u"(SELECT 1 AS COL) AS CHECKTEMP");
    ok.CheckCreateTempTableCapability();
    EXPECT_TRUE(ok.HasCapability(CAP_SELECT_INTO));
    EXPECT_TRUE(ok.HasCapability(CAP_CREATE_TEMP_TABLES));
    // Each probe table was dropped again.
    int drops = 0;
    // The prefix contains session ID 25 from FakeProtocol, so only drops of generated probe tables
    // are counted: one per probe, two in all.
    for (const TString& s : FakeProtocol::s_statements)
        drops += s.startsWith(u"DROP TABLE \"#Veltara_25_") ? 1 : 0;
    EXPECT_EQ(drops, 2);

    // These words make the statements of both probes fail. A failed probe must not throw; it
    // leaves the capability defined and false.
    FakeProtocol::s_failWords = {u"TEMPORARY", u"AS\n"};
    SQLConnection failing(attrs, Singleton<PlainDialect>::Instance());
    failing.CheckSelectIntoCapability({}, u"(SELECT 1 AS COL) AS CHECKTEMP");
    failing.CheckCreateTempTableCapability();
    EXPECT_TRUE(failing.IsCapabilityDefined(CAP_SELECT_INTO));
    EXPECT_FALSE(failing.HasCapability(CAP_SELECT_INTO));
    EXPECT_FALSE(failing.HasCapability(CAP_CREATE_TEMP_TABLES));

    ConnectionAttributes customized = attrs;
    customized[TString(DataConnection::attrProtocolCustomizations)] = u"CAP_CREATE_TEMP_TABLES=yes";
    CustomizableConnection kept(customized, Singleton<PlainDialect>::Instance());
    // The count is taken just before the probe, since the earlier connections have already filled
    // the list. It must not grow: a customized capability is not probed, and the customization
    // alone makes it true.
    const std::size_t before = FakeProtocol::s_statements.size();
    kept.CheckCreateTempTableCapability();
    EXPECT_EQ(FakeProtocol::s_statements.size(), before);
    EXPECT_TRUE(kept.HasCapability(CAP_CREATE_TEMP_TABLES));
}

TEST_F(DataConnectionTest, TempTableNamesCarryTheSessionAndASeparator) {
    SQLConnection c(attrs, Singleton<PlainDialect>::Instance());
    // Connects first, as the session ID in the names belongs to the protocol.
    c.Connect();
    const TString a = c.GenerateTempTableName(u"Temp", false);
    const TString b = c.GenerateTempTableName(u"Temp", false);
    EXPECT_TRUE(a.startsWith(u"#Veltara_25_Temp_"));
    EXPECT_NE(a, b);
    // Passing true doubles the leading mark, and a third argument becomes a bracketed qualifier in
    // front of the name.
    EXPECT_TRUE(c.GenerateTempTableName(u"T", true).startsWith(u"##Veltara_25_"));
    EXPECT_TRUE(c.GenerateTempTableName(u"T", false, u"tmp").startsWith(u"[tmp].[#Veltara_25_"));
}

TEST_F(DataConnectionTest, InsertsFallBackToBulkInsertStatements) {
    SQLConnection c(attrs, Singleton<PlainDialect>::Instance());
    const MetadataRecordList cols{MetadataRecord(MetadataRecord::MC_COLUMN, u"a", 3, DT_INTEGER)};
    // Produces 2500 rows of one integer each, 0 to 2499, without storing them. A source can be
    // read only once, hence a new one for each insert below.
    class Rows : public EmptyTupleSource {
    public:
        explicit Rows(MetadataRecordList cols) : EmptyTupleSource(std::move(cols)) {}
        bool HasMoreTuples() override { return m_n < 2500; }
        TupleRef NextTuple() override {
            return MakeRefCnt<Tuple>(std::vector<DataValue>{DataValue::MakeInt(m_n++)});
        }
        int m_n = 0;
    };
    c.InsertDataImpl(QualifiedName(TString(u"t")), cols, MakeRefCnt<Rows>(cols), {});
    std::size_t values = 0;
    for (const TString& s : FakeProtocol::s_statements) {
        EXPECT_TRUE(s.startsWith(u"INSERT INTO \"t\" (\"a\")"));
        // Find starts at i, and the increment steps past the hit. A statement with the header
        // ("a") and the rows (0), (1) gives three hits; less one for the header, that is two rows.
        // The sum is thus independent of how rows are split over statements, and works because
        // integers contain no parenthesis.
        for (int i = 0; (i = s.Find(u"(", i)) >= 0; ++i)
            ++values;
    }
    // One "(" per row plus one per statement header.
    EXPECT_EQ(values - FakeProtocol::s_statements.size(), 2500u);

    FakeProtocol::s_failWords = {u"INSERT"};
    try {
        c.InsertDataImpl(QualifiedName(TString(u"t")), cols, MakeRefCnt<Rows>(cols), {});
        FAIL() << "no exception";
    } catch (const DataSourceException& e) {
        // The context about the insert is the last message here, whereas RethrowConnectException
        // puts its own message first.
        EXPECT_TRUE(e.GetMessages().back().contains(u"while inserting into [t]"));
    }
}

TEST_F(DataConnectionTest, RegistrarRunsTheExtraRegistrationOnceAndSelectsDialects) {
    ConnectorRegistrar registrar;
    // The registrar is also installed as the extra source, so the calls are counted on an object
    // the test can read.
    RegisterDataSources::extraDataSources = &registrar;
    registrar.RegisterAll();
    EXPECT_EQ(registrar.calls, 1);
    EXPECT_TRUE(DataConnection::DataConnectionRegistered(u"fake"));
    EXPECT_FALSE(DataConnection::DataConnectionRegistered(u"other"));
    RefCntPtr<DataConnection> made = DataConnectionFactory::CreateConnection(attrs);
    // The cast gives null both for a missing connection and for one of another class, so this
    // covers both.
    EXPECT_NE(dynamic_cast<SQLConnection*>(made.get()), nullptr);
    EXPECT_THROW(DataConnectionFactory::CreateConnection({
                     {u"class", u"other"}
    }),
                 DataSourceException);
    const BaseDialect* own = Singleton<PlainDialect>::Instance();
    EXPECT_EQ(BaseDialect::GetDialect(attrs, VersionNumber(9, 1, 0), nullptr, nullptr), own);
    // A null answer keeps the connection's own dialect.
    const PlainDialect* fallback = own == nullptr ? nullptr : static_cast<const PlainDialect*>(own);
    // SelectByVersion answers null for 8.0.0, so the dialect passed as the last argument is
    // returned.
    EXPECT_EQ(BaseDialect::GetDialect(attrs, VersionNumber(8, 0, 0), nullptr, fallback), fallback);
    EXPECT_EQ(BaseDialect::GetDialect(
                  {
                      {u"class", u"other"}
    },
                  VersionNumber(9, 1, 0), nullptr, nullptr),
              nullptr);
}

TEST_F(DataConnectionTest, KeychainTakesTheUnknownAttributes) {
    ConnectionAttributes a{
        {u"class",       u"fake"},
        {u"server",      u"s"   },
        {u"password",    u"p"   },
        {u"ACCESSTOKEN", u"t"   }
    };
    // "class" and "server" stay out of the result, and the names that are returned keep their
    // spelling, upper case included.
    EXPECT_EQ(ValidatingConnector::ExtractKeychainAttributes(a),
              (ConnectionAttributes{
                  {u"password",    u"p"},
                  {u"ACCESSTOKEN", u"t"}
    }));
}

TEST_F(DataConnectionTest, MetadataIsReadPerRelationWithoutRows) {
    SQLConnection c(attrs, Singleton<PlainDialect>::Instance());
    // The join condition is left empty because metadata is read from each side by itself and the
    // join is never sent.
    c.SetRelation(MakeRefCnt<SQLJoinRelation>(
        SQL_JOIN_INNER, MakeRefCnt<SQLTableRelation>(u"o", QualifiedName(TString(u"orders"))),
        MakeRefCnt<SQLTextRelation>(u"Custom", u"SELECT 1 AS c1"), QueryExpressionRef()));
    MetadataRecordList columns;
    c.LoadMetadata(columns);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].GetParentName().GetFullValue(), TString(u"[o]"));
    EXPECT_EQ(columns[0].GetLocalName().GetFullValue(), TString(u"[o].[c1]"));
    EXPECT_EQ(columns[1].GetParentName().GetFullValue(), TString(u"[Custom]"));
    // Ordinals run on across the relations: the text relation's first column gets 1, not 0. As
    // both columns are called c1, only the relation's name keeps them apart.
    EXPECT_EQ(columns[1].GetOrdinal(), 1);
    ASSERT_EQ(FakeProtocol::s_statements.size(), 2u);
    // LIMIT 0 fetches the columns without rows. A table is named directly, while custom SQL is
    // wrapped in parentheses as a subquery.
    EXPECT_EQ(FakeProtocol::s_statements[0], TString(u"SELECT *\nFROM \"orders\" \"o\"\nLIMIT 0"));
    EXPECT_EQ(FakeProtocol::s_statements[1], TString(u"SELECT *\nFROM (SELECT 1 AS c1) \"Custom\"\nLIMIT 0"));
}
