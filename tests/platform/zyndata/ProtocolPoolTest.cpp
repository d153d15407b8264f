/*
 * Exercises a pool that shares protocols between equal connections and caches query results, using
 * a fake protocol whose static members record what was created and run. The fixture registers the
 * fake's factory and normaliser as "pooled" before a test, and afterwards clears the registry and
 * the current pool, so no state passes from one test to the next. Pool tests hand in attribute
 * maps and look at identities and counts. The last test needs no fixture: it calls a protocol
 * subclass directly to check the work of its base class.
 */
#include "platform/zyndata/ProtocolPool.h"

#include "platform/zyndata/BufferedTupleSource.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zyndata/Singleton.h"

#include <gtest/gtest.h>

namespace {

// SQLConnection has to be given a dialect; this one adds no functions or syntax of its own.
class PoolDialect : public SQLDialect {
public:
    PoolDialect() : SQLDialect(u"pool", VersionNumber(), true) {}
};

// Fails every statement once `broken` is set, as a dropped server would.
class CountingProtocol : public Protocol {
public:
    explicit CountingProtocol(const ConnectionAttributes& attrs) : Protocol(attrs) { ++s_created; }
    // Static because the pool makes the protocols through a factory, so a test cannot set up an
    // instance beforehand. SetUp has to reset all three.
    static inline int s_created = 0;
    static inline bool s_broken = false;
    static inline std::vector<TString> s_ran;

protected:
    TupleSourceRef RunQueryImpl(const Query& q, const MetadataRecordList&) override {
        // Recorded before the check below, so a statement that then fails is in the list too.
        s_ran.push_back(q.GetQueryString());
        if (s_broken)
            throw DataSourceException(u"server closed the connection",
                                      DataSourceExceptionType::ConnectionLost);
        return {};
    }
};

ProtocolRef Create(const ConnectionAttributes& attrs) {
    return MakeRefCnt<CountingProtocol>(attrs);
}
// Forgets the port, so maps that differ only there are one connection.
void Normalise(ConnectionAttributes& attrs) {
    attrs.erase(u"port");
}

// Gives every row the same single text, so a test can choose the number of rows and the size of
// the result separately.
TupleSourceRef Rows(int n, const TString& text = u"x") {
    MetadataRecordList cols{MetadataRecord(MetadataRecord::MC_COLUMN, u"c", 130, DT_STRING)};
    std::vector<TupleRef> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(MakeRefCnt<Tuple>(std::vector<DataValue>{DataValue::MakeString(text)}));
    return MakeRefCnt<BufferedTupleSource>(cols, rows);
}

// Counts only the rows still unread and uses them up, so a full count needs a fresh source.
int Drain(const TupleSourceRef& s) {
    int n = 0;
    while (s->HasMoreTuples() && s->NextTuple())
        ++n;
    return n;
}

class ProtocolPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Protocol::ResetForTests();
        Protocol::RegisterProtocol(u"pooled", &Create, &Normalise, nullptr, nullptr);
        CountingProtocol::s_created = 0;
        CountingProtocol::s_broken = false;
        CountingProtocol::s_ran.clear();
    }
    void TearDown() override {
        // A test's pool is a local of its body and is gone by now. Clearing the pointer keeps
        // later code from reaching it.
        ProtocolPool::SetCurrent(nullptr);
        Protocol::ResetForTests();
    }
    const ConnectionAttributes attrs{
        {u"class",  u"pooled"},
        {u"server", u"s"     },
        {u"port",   u"1"     }
    };
};

} // namespace

TEST_F(ProtocolPoolTest, NormalisedAttributesShareAProtocolAndIdleOnesAreTrimmed) {
    // At most two protocols. The next two numbers limit the cache, first by entries, then by
    // memory.
    ProtocolPool pool(nullptr, 2, 64, 0);
    ProtocolRef a = pool.GetProtocol(attrs);
    ConnectionAttributes otherPort = attrs;
    otherPort[u"port"] = u"2";
    // The first is still held: a second protocol.
    ProtocolRef b = pool.GetProtocol(otherPort);
    EXPECT_NE(a.get(), b.get());
    b = nullptr;
    // Released: the same connection after normalisation reuses it.
    const TString again = pool.GetProtocol(otherPort)->GetProtocolId();
    // Both maps reduce to the same class and server, so the idle second protocol answers for
    // either port while `a` stays held. The number created therefore stays at 2.
    EXPECT_EQ(pool.GetProtocol(attrs)->GetProtocolId(), again);
    EXPECT_EQ(CountingProtocol::s_created, 2);
    // Over the limit, the oldest idle protocol is closed; a held one never is.
    ConnectionAttributes third = attrs;
    third[u"server"] = u"t";
    ProtocolRef c = pool.GetProtocol(third);
    // The third protocol takes the pool over its limit of two. `a` and `c` are held, so the
    // released one has to go.
    EXPECT_EQ(pool.GetProtocolCount(), 2u);
    // Unlike trimming, an explicit close takes even a held protocol out of the pool: from 2 to 1
    // by id, then from 1 to 0 by attributes.
    pool.CloseProtocol(a->GetProtocolId());
    EXPECT_EQ(pool.GetProtocolCount(), 1u);
    pool.CloseProtocol(third);
    EXPECT_EQ(pool.GetProtocolCount(), 0u);
    // Closed protocols live on for their holders.
    EXPECT_EQ(a->GetConnectionAttribute(u"server"), TString(u"s"));
}

TEST_F(ProtocolPoolTest, CacheKeepsTheNewestResultsWithinTheLimits) {
    ProtocolPool pool(nullptr, 10, 2, 0);
    // Three results against a limit of two: q1 is pushed out, q2 and q3 stay. Draining shows that
    // caching takes no rows from the caller.
    for (const char16_t* q : {u"q1", u"q2", u"q3"})
        EXPECT_EQ(Drain(pool.AddCachedQuery(attrs, q, Rows(3), 0.5, {})), 3);
    EXPECT_EQ(pool.GetCachedQueryCount(), 2u);
    EXPECT_EQ(pool.GetCachedQuery(attrs, u"q1", {}), nullptr);
    ProtocolPool::CacheEntry entry;
    TupleSourceRef replay = pool.GetCachedQuery(attrs, u"q3", {}, &entry);
    ASSERT_TRUE(replay);
    EXPECT_EQ(entry.rows, 3u);
    EXPECT_EQ(Drain(replay), 3);
    // Each replay starts at the first row.
    EXPECT_EQ(Drain(pool.GetCachedQuery(attrs, u"q3", {})), 3);
    // Other columns asked for: no answer from the cache.
    MetadataRecordList other{MetadataRecord(MetadataRecord::MC_COLUMN, u"d", 130, DT_STRING)};
    EXPECT_EQ(pool.GetCachedQuery(attrs, u"q3", other), nullptr);
    ConnectionAttributes otherServer = attrs;
    otherServer[u"server"] = u"t";
    // The connection is part of the key: the same text for server t finds nothing.
    EXPECT_EQ(pool.GetCachedQuery(otherServer, u"q3", {}), nullptr);
}

TEST_F(ProtocolPoolTest, ResultOverTheMemoryLimitIsStreamedWhole) {
    ProtocolPool pool(nullptr, 10, 64, 4096);
    // 500 rows of 40 characters are 20,000 characters of text, over the 4096 limit even at one
    // byte each. Giving up on caching must not lose rows that were already read.
    TupleSourceRef result = pool.AddCachedQuery(attrs, u"big", Rows(500, TString(40, u'x')), 0, {});
    EXPECT_EQ(Drain(result), 500);
    EXPECT_EQ(pool.GetCachedQueryCount(), 0u);
    // An entry limit of zero turns the cache off, but a memory limit of zero does not: the test
    // before this one keeps two results with it.
    ProtocolPool none(nullptr, 10, 0, 0);
    EXPECT_EQ(Drain(none.AddCachedQuery(attrs, u"q", Rows(5), 0, {})), 5);
    EXPECT_EQ(none.GetCachedQueryCount(), 0u);
}

TEST_F(ProtocolPoolTest, StaleConnectionIsClosedAndReplaced) {
    ProtocolPool pool(nullptr, 10, 64, 0);
    // The connection below is given no pool of its own, so this one must be current before it
    // connects.
    ProtocolPool::SetCurrent(&pool);
    SQLConnection c(attrs, Singleton<PoolDialect>::Instance());
    const TString first = c.Connect()->GetProtocolId();
    EXPECT_FALSE(c.CloseStaleConnection(u"SELECT 1"));
    CountingProtocol::s_broken = true;
    // The probe statement now throws ConnectionLost, so the connection lets go of its protocol and
    // the pool drops it too.
    EXPECT_TRUE(c.CloseStaleConnection(u"SELECT 1"));
    EXPECT_FALSE(c.IsConnected());
    EXPECT_EQ(pool.GetProtocolCount(), 0u);
    CountingProtocol::s_broken = false;
    // Asking for the protocol is enough to connect again, and a new id proves that the lost one
    // was not reused.
    EXPECT_NE(c.GetProtocol()->GetProtocolId(), first);
}

TEST(ProtocolBase, TablesListAndCommandContext) {
    class Lister : public Protocol {
    public:
        Lister() : Protocol({}) {}
        // This override hides the base overload that fills a list of names; the using declaration
        // below brings it back.
        TupleSourceRef EnumerateTables(const ConnectionAttributes&) override {
            return MakeEnumerateTablesTupleSource({QualifiedName(TString(u"s"), TString(u"t")),
                                                   QualifiedName(std::vector<TString>{u"c", u"s", u"u"})});
        }
        using ProtocolBase::EnumerateTables;

    protected:
        TupleSourceRef RunQueryImpl(const Query&, const MetadataRecordList&) override {
            throw DataSourceException(u"permission denied", DataSourceExceptionType::InsufficientPermissions);
        }
    };
    auto p = MakeRefCnt<Lister>();
    p->AddTempTable(u"#tmp");
    std::vector<QualifiedName> names;
    // The two listed tables come first and the temporary one is added after them, which makes 3.
    EXPECT_EQ(p->EnumerateTables({}, names, true), 3);
    EXPECT_EQ(names[0].GetFullValue(), TString(u"[s].[t]"));
    EXPECT_EQ(names[1].GetFullValue(), TString(u"[c].[s].[u]"));
    EXPECT_EQ(names[2].GetFullValue(), TString(u"[#tmp]"));
    try {
        p->DoExecuteQuery(u"Lister::SetIsolation", u"SET X", false);
        FAIL() << "no exception";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::InsufficientPermissions);
        // The first argument of DoExecuteQuery becomes the last message, so the error tells which
        // command failed while its type stays as thrown.
        EXPECT_EQ(e.GetMessages().back(), TString(u"Lister::SetIsolation"));
    }
}
