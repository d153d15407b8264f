// The Greenplum connector against the PostgreSQL server of the pg fixture, through psqlODBC installed
// under the PostgreSQL-family name and under a DataDirect name: driver choice, connect string and
// capability, connect sequence, probes, collation, metadata, a streamed query and the disconnect that
// closes the pooled session.
#include "FamilyServerFixture.h"
#include "connectors/postgresql/GreenplumConnection.h"
#include "connectors/postgresql/GreenplumDialect.h"
#include "connectors/postgresql/GreenplumDriverResolver.h"
#include "connectors/postgresql/GreenplumODBCProtocol.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/ProtocolPool.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zynmixins/ODBCConstants.h"

namespace {

// Runs the Greenplum connector end to end against a live PostgreSQL server. The suite registers
// the protocol under the Greenplum class, and a connection built with that class then gets its
// protocol through this registration. Each test installs its driver list before the first connect,
// because the resolver chooses from that list and keeps the choice in static state until it is
// reset. The tests then look at the session from two sides: through the connector, and through a
// second connection that asks the server about the first one's backend.
const TString kClass(GreenplumConstants::valueClassAttr);
const TString kDataDirect(GreenplumConstants::sDriverNameDataDirectFamily_v71);

class GreenplumServerTest : public FamilyServerTest {
protected:
    static void SetUpTestSuite() {
        // The registration ties the class name to the factory, the attribute normaliser, the
        // driver bitness lookup and the matcher for existing protocols. It is done once for the
        // suite and must come before any connection is made.
        Protocol::RegisterProtocol(
            kClass,
            [](const ConnectionAttributes& attrs) -> ProtocolRef {
                return MakeRefCnt<GreenplumODBCProtocol>(attrs);
            },
            GreenplumProtocolNormalizeAttributes, GreenplumDriverResolver::GetDriverBitness,
            ProtocolBase::MatchesConnectionAttr);
    }
    void SetUp() override {
        FamilyServerTest::SetUp();
        // Clears a driver choice left from earlier work, so that the list installed by the test is
        // the one consulted.
        GreenplumDriverResolver::ResetForTests();
    }
    void TearDown() override { GreenplumDriverResolver::ResetForTests(); }

    // Merges the extra attributes over the server's, so a key given in both takes the extra value.
    // It returns a connected object; a failing connect leaves by exception, which the test without
    // a driver relies on.
    RefCntPtr<GreenplumConnection> Connect(ConnectionAttributes extra = {}) {
        ConnectionAttributes attrs = ServerAttributes(kClass);
        for (auto& [key, value] : extra)
            attrs[key] = value;
        auto connection = MakeRefCnt<GreenplumConnection>(attrs);
        connection->Connect();
        return connection;
    }
};

TEST_F(GreenplumServerTest, ThePostgreSQLFamilyDriverConnectsStreamsAndDescribes) {
    InChild([&] {
        // The second entry belongs to no known family, so the resolver has to choose by name and
        // not merely take any driver that is installed.
        m_drivers.Install({
            {u"PostgreSQL Unicode", "13.02.0000", true},
            {u"Other",                     "1.0"                         }
        });
        LogCapture log;
        auto connection = Connect();
        ProtocolRef protocol = connection->GetProtocol();
        // The two capabilities tell the driver families apart. This family switches 206 on and
        // leaves 215 undefined, which is not the same as switching it off; with the DataDirect
        // driver it is the other way round.
        EXPECT_TRUE(protocol->HasCapability(206));
        EXPECT_FALSE(protocol->IsCapabilityDefined(215));
        EXPECT_EQ(GreenplumDriverResolver::GetDriverInfo().name, TString(u"PostgreSQL Unicode"));
        EXPECT_TRUE(log.Contains(u"Connected to Greenplum version \"" + connection->GetServerVersionString() +
                                 u"\", recognized as \"" + connection->GetServerVersion().GetAsString() +
                                 u"\""));
        EXPECT_GE(connection->GetServerVersion().compare(VersionNumber(9, 0, 0)), 0);
        EXPECT_EQ(connection->GetBaseDialect(), GreenplumDialect::Singleton());
        // The capture was opened before the connect, so this covers every line logged while
        // connecting.
        EXPECT_FALSE(log.Contains(TString::fromUtf8(m_server.password)));
        EXPECT_TRUE(connection->HasCapability(CAP_SELECT_INTO));
        EXPECT_TRUE(connection->HasCapability(CAP_CREATE_TEMP_TABLES));

        // Read straight from the server, to be compared further down with the collation the
        // connection finds by itself.
        const TString lcCollate = Value(*connection, u"SHOW lc_collate").GetString();
        const TString table = UniqueName(u"zyn_gp_meta");
        protocol->ExecuteSQLImmediate(u"CREATE TABLE " + table + u" (i INTEGER, t TEXT, d DATE)");
        // Drops the table on every way out of the body, including an early return from a failed
        // ASSERT. It holds the protocol by reference and so must be declared after it, since
        // locals are destroyed in reverse order.
        struct Drop {
            IProtocol& p;
            TString name;
            ~Drop() { p.ExecuteSQLImmediate(u"DROP TABLE " + name); }
        } drop{*protocol, table};
        // LoadMetadata describes the relation that is set on the connection, so this has to come
        // first. The columns come back in the order of the CREATE TABLE.
        connection->SetRelation(MakeRefCnt<SQLTableRelation>(u"T", QualifiedName(u"public", table)));
        MetadataRecordList columns;
        connection->LoadMetadata(columns);
        ASSERT_EQ(columns.size(), 3u);
        EXPECT_EQ(columns[0].GetLocalType(), DT_INTEGER);
        EXPECT_EQ(columns[1].GetLocalType(), DT_STRING);
        EXPECT_EQ(columns[2].GetLocalType(), DT_DATE);
        EXPECT_EQ(connection->GetCollation(), GreenplumDialect::Singleton()->CollationFromLocale(lcCollate));
        connection->SetRelation({});

        // Rows come through a server cursor in blocks of the Fetch option.
        const std::int64_t pid = Value(*connection, u"SELECT pg_backend_pid()").GetInt();
        // 25000 rows do not fit in two blocks of 10000, so the driver has to go back to the server
        // in the middle of the stream; the blocks hold 10000, 10000 and 5000 rows.
        SQLQuery query(u"SELECT g FROM generate_series(1, 25000) AS g", false);
        TupleSourceRef source = protocol->RunQuery(query, {});
        ASSERT_TRUE(source->HasMoreTuples());
        // A second session is needed to see the first one's last statement: the first is still
        // streaming, and a query sent on it would itself become the last statement.
        auto watcher = Connect();
        const TString last =
            Value(*watcher, TString::Format(u"SELECT query FROM pg_stat_activity WHERE pid = %lld",
                                            static_cast<long long>(pid)))
                .GetString()
                .toLower();
        EXPECT_TRUE(last.contains(u"fetch 10000 in")) << last.toStdString();
        std::int64_t sum = 0, count = 0;
        while (source->HasMoreTuples()) {
            sum += source->NextTuple()->GetDataValue(0).GetInt();
            ++count;
        }
        EXPECT_EQ(count, 25000);
        // The sum of 1 to n is n(n+1)/2, here 312512500. Together with the count it shows that no
        // row was lost or repeated where one block ends and the next begins.
        EXPECT_EQ(sum, 25000LL * 25001 / 2);
    });
}

TEST_F(GreenplumServerTest, ADataDirectDriverIsPreferredAndGetsItsOwnConnectString) {
    InChild([&] {
        // The DataDirect driver is listed second and is still chosen, so the preference comes from
        // the family and not from the order of the list.
        m_drivers.Install({
            {u"PostgreSQL Unicode", "13.02.0000", true},
            {kDataDirect,           "7.1.6",      true}
        });
        // psqlODBC reads neither HostName nor PortNumber: its own keys come through the extras.
        RefCntPtr<GreenplumConnection> connection;
        // The exception is caught only to put its whole chain of messages into the test report.
        try {
            connection = Connect({
                {TString(ODBCConstants::attrODBCConnectStringExtras), PsqlodbcExtras()}
            });
        } catch (const VeltaraException& e) {
            FAIL() << e.GetConcatenatedMessages().toStdString();
        }
        const GreenplumDriverResolver::DriverInfo info = GreenplumDriverResolver::GetDriverInfo();
        EXPECT_EQ(info.name, kDataDirect);
        EXPECT_TRUE(info.dataDirect);
        // The version is the 7.1.6 of the installed entry, not the 7.1 that appears in the driver
        // name.
        EXPECT_EQ(info.version, VersionNumber(7, 1, 6));
        ProtocolRef protocol = connection->GetProtocol();
        EXPECT_TRUE(protocol->HasCapability(215));
        EXPECT_FALSE(protocol->IsCapabilityDefined(206));
        // A round trip shows that the server and port given through the extras led to a usable
        // session.
        EXPECT_EQ(Value(*connection, u"SELECT 6 * 7").GetInt(), 42);
    });
}

TEST_F(GreenplumServerTest, NoDriverFailsTheConnectWithTheServerName) {
    InChild([&] {
        m_drivers.Install({
            {u"Other", "1.0"}
        });
        try {
            Connect();
            // FAIL returns from the body at once, so the resolver checks below run only when the
            // connect has thrown.
            FAIL() << "connected without a driver";
        } catch (const DataSourceException& e) {
            EXPECT_TRUE(e.GetConcatenatedMessages().contains(TString::fromUtf8(m_server.host)));
        }
        EXPECT_TRUE(GreenplumDriverResolver::GetDriverInfo().name.empty());
        // An empty name, which is what the resolver reports when it finds nothing, must not count
        // as a DataDirect driver.
        EXPECT_FALSE(GreenplumDriverResolver::IsDataDirectDriver({}));
    });
}

TEST_F(GreenplumServerTest, DisconnectClosesThePooledSession) {
    InChild([&] {
        m_drivers.Install({
            {u"PostgreSQL Unicode", "13.02.0000", true}
        });
        ProtocolPool pool(nullptr, 10, 0, 0);
        ProtocolPool::SetCurrent(&pool);
        // The current pool is a plain pointer to a local object. This guard is declared after the
        // pool and so clears the pointer before the pool is destroyed, even when the body ends
        // early.
        struct Reset {
            ~Reset() { ProtocolPool::SetCurrent(nullptr); }
        } reset;
        auto connection = Connect();
        const std::int64_t pid = Value(*connection, u"SELECT pg_backend_pid()").GetInt();
        EXPECT_EQ(pool.GetProtocolCount(), 1u);
        connection->Disconnect();
        // Going from 1 to 0 shows that Disconnect removes the protocol from the pool instead of
        // leaving it there for reuse.
        EXPECT_EQ(pool.GetProtocolCount(), 0u);
        EXPECT_FALSE(connection->IsConnected());

        // The server no longer has the session (a second connection looks).
        ProtocolPool::SetCurrent(nullptr);
        // Made after the pool has been unset, so the watcher opens a session outside it. It looks
        // up the old backend by process id and must find no row.
        auto watcher = Connect();
        EXPECT_EQ(Value(*watcher, TString::Format(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %lld",
                                                  static_cast<long long>(pid)))
                      .GetInt(),
                  0);
    });
}

} // namespace
