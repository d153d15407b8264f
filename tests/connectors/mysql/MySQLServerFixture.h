/*
 * Each test gets its server coordinates from the environment in SetUp, and Attributes turns them
 * into the base login that Make and Connect pass to the factory, so neither is usable before SetUp
 * has run. Connect hands back a live connection, whose protocol the static Query, Value and
 * Execute helpers then drive with plain SQL. Admin bypasses the factory and opens its own protocol
 * object from a hand-built connect string. Tables that a test creates are registered with
 * DroppedTables, which needs the connection to outlive it.
 */
#pragma once
// The fixture of the tests against the throwaway MariaDB server: the connectors registered as at
// start-up, MariaDB Connector/ODBC under the MySQL driver names, connections of each class, and an
// administrator session over the server's socket for set-up the test login may not do.

#include "connectors/mysql/MySQLBaseConnection.h"
#include "connectors/registry/RegisterProDataServer.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnectionFactory.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zynmixins/ODBCConnectString.h"
#include "platform/zynmixins/SQLODBCProtocol.h"
#include "support/servers/ServerInfo.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

class MySQLServerFixture : public testing::Test {
public:
    using Rows = std::vector<std::vector<DataValue>>;

    static void SetUpTestSuite() {
        // A function-local static is initialised once per process, so the connectors are
        // registered a single time although gtest calls this for each suite built on the fixture.
        static const bool registered = [] {
            RegisterProDataServer::Install(true);
            RegisterDataSources registrar;
            registrar.RegisterAll();
            return true;
        }();
        (void)registered;
    }

    void SetUp() override {
        auto info = ServerInfo::FromEnvironment("ZYN_TEST_MARIADB_ENV");
        // Without a server the result depends on CI: a non-empty CI variable makes the test fail,
        // so a build cannot pass by silently skipping; otherwise the test is skipped. Both macros
        // return from SetUp, and gtest then leaves the test body out.
        if (!info) {
            if (const char* ci = std::getenv("CI"); ci && *ci)
                FAIL() << "the MariaDB fixture did not run (server.mariadb.start)";
            GTEST_SKIP() << "no MariaDB server: run through ctest";
        }
        m_server = *info;
    }

    ConnectionAttributes Attributes(std::u16string_view classAttr,
                                    const ConnectionAttributes& extra = {}) const {
        ConnectionAttributes attrs = {
            {TString(DataConnection::attrClass),    TString(classAttr)                  },
            {TString(DataConnection::attrServer),   TString::fromUtf8(m_server.host)    },
            {TString(DataConnection::attrPort),     TString::fromUtf8(m_server.port)    },
            {TString(DataConnection::attrDatabase), TString::fromUtf8(m_server.database)},
            {TString(DataConnection::attrUsername), TString::fromUtf8(m_server.user)    },
            {TString(DataConnection::attrPassword), TString::fromUtf8(m_server.password)},
        };
        // Extra attributes are written last and replace the defaults under the same key. Passing
        // attrDatabase as an empty string, for example, gives a login without a database.
        for (const auto& [key, value] : extra)
            attrs[key] = value;
        return attrs;
    }

    // An unconnected connection of the class, made by the registered factory.
    RefCntPtr<DataConnection> Make(std::u16string_view classAttr,
                                   const ConnectionAttributes& extra = {}) const {
        return DataConnectionFactory::CreateConnection(Attributes(classAttr, extra));
    }

    // A connected connection of the class, made by the registered factory.
    RefCntPtr<MySQLBaseConnection> Connect(std::u16string_view classAttr,
                                           const ConnectionAttributes& extra = {}) {
        RefCntPtr<DataConnection> made =
            DataConnectionFactory::CreateConnection(Attributes(classAttr, extra));
        auto connection = RefCntPtr<MySQLBaseConnection>(dynamic_cast<MySQLBaseConnection*>(made.get()));
        EXPECT_TRUE(connection) << "the factory made no MySQL-family connection";
        if (!connection)
            return connection;
        // The exception is recorded as a readable failure and then thrown again, so the test stops
        // here instead of going on with an unconnected object.
        try {
            connection->Connect();
        } catch (const VeltaraException& e) {
            // Shown with the test: gtest cannot print an exception of our own.
            ADD_FAILURE() << "connect failed: " << e.CollateMessagesForLog().toStdString();
            throw;
        }
        return connection;
    }

    // Reads the result to its end and copies the values out, so the rows stay usable after the
    // source is gone. A null source gives no rows.
    static Rows Query(IProtocol& protocol, const TString& sql) {
        TupleSourceRef source = protocol.RunQuery(SQLQuery(sql, false), {});
        Rows rows;
        while (source && source->HasMoreTuples())
            rows.push_back(source->NextTuple()->GetDataValues());
        return rows;
    }
    static Rows Query(DataConnection& connection, const TString& sql) {
        return Query(*connection.GetProtocol(), sql);
    }
    // For queries that give one row; its first column is returned. Any other row count fails the
    // test, and an empty result yields a special value instead of an out-of-range access.
    static DataValue Value(DataConnection& connection, const TString& sql) {
        const Rows rows = Query(connection, sql);
        EXPECT_EQ(rows.size(), 1u) << sql.toStdString();
        return rows.empty() || rows[0].empty() ? DataValue::MakeSpecial(1, DT_UNKNOWN) : rows[0][0];
    }
    static void Execute(DataConnection& connection, const TString& sql) {
        connection.GetProtocol()->ExecuteSQLImmediate(sql);
    }

    // The server's root over its socket, through the same driver.
    RefCntPtr<SQLODBCProtocol> Admin() {
        static TString s_socket;
        // The lambda captures nothing and reads this static, which outlives the call. Each call to
        // Admin assigns it again.
        s_socket = TString::fromUtf8(SocketOf());
        return MakeRefCnt<SQLODBCProtocol>(
            ConnectionAttributes{}, [](ConnectionAttributes&, std::vector<TString>& parts) {
                parts.push_back(u"DRIVER={MySQL ODBC 5.3 Unicode Driver}");
                parts.push_back(ODBCConnectString::FormatKeyValuePair(u"SOCKET", s_socket, u"", false));
                parts.push_back(u"UID=root");
            });
    }

    // A name no other test process uses.
    static TString UniqueName(const char16_t* base) {
        // The process id separates parallel test processes and the counter separates calls within
        // one, as in meta_4711_0 followed by meta_4711_1.
        static std::atomic<int> counter{0};
        return TString::Format(u"%s_%d_%d", base, static_cast<int>(::getpid()), counter.fetch_add(1));
    }

    const ServerInfo& Server() const { return m_server; }

private:
    // Finds the first line that begins with SOCKET= and returns what follows those seven
    // characters. An unset variable or a file without such a line gives an empty string.
    std::string SocketOf() const {
        const char* file = std::getenv("ZYN_TEST_MARIADB_ENV");
        std::ifstream in(file ? file : "");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("SOCKET=", 0) == 0)
                return line.substr(7);
        return {};
    }

    ServerInfo m_server;
};

// Drops the tables on destruction, even when a test fails.
class DroppedTables {
public:
    // Declare this after the connection it uses: locals are destroyed in reverse order, so the
    // drops then run while the connection still exists.
    explicit DroppedTables(DataConnection& connection) : m_connection(connection) {}
    // Tables are dropped in the order they were added, so a table with a foreign key must be added
    // before the one it refers to. Each drop has its own try block: an exception must not leave a
    // destructor, and one failed drop must not keep the later tables from being dropped.
    ~DroppedTables() {
        for (const TString& table : m_tables) {
            try {
                m_connection.GetProtocol()->ExecuteSQLImmediate(u"DROP TABLE IF EXISTS " + table);
            } catch (...) {
            }
        }
    }
    // The quoted name.
    const TString& Add(const TString& quoted) { return m_tables.emplace_back(quoted); }

private:
    DataConnection& m_connection;
    std::vector<TString> m_tables;
};
