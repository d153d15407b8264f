#pragma once
// Test helper for the PostgreSQL-family connectors against the throwaway server of the pg fixture:
// the server's login as connection attributes, psqlODBC installed under the family's driver names,
// and small readers of query results through a connection's protocol.
//
// Each test body runs in a forked child (InChild): the driver manager reads the folder of odbcinst.ini
// once per process, and the driver resolvers search once per process, so every body starts from its
// own drivers. The parent process never calls ODBC.

#include "FamilyDrivers.h"
#include "ForkedChild.h"
#include "platform/zyncore/TString.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/SQLQuery.h"
#include "support/servers/ServerInfo.h"

#include <atomic>
#include <gtest/gtest.h>
#include <unistd.h>

class FamilyServerTest : public testing::Test {
protected:
    void SetUp() override {
        auto info = ServerInfo::FromEnvironment("ZYN_TEST_PG_ENV");
        ASSERT_TRUE(info) << "the PostgreSQL fixture did not run (server.postgresql.start)";
        m_server = *info;
    }

    ConnectionAttributes ServerAttributes(const TString& classAttr) const {
        return {
            {TString(DataConnection::attrClass),    classAttr                           },
            {TString(DataConnection::attrServer),   TString::fromUtf8(m_server.host)    },
            {TString(DataConnection::attrPort),     TString::fromUtf8(m_server.port)    },
            {TString(DataConnection::attrDatabase), TString::fromUtf8(m_server.database)},
            {TString(DataConnection::attrUsername), TString::fromUtf8(m_server.user)    },
            {TString(DataConnection::attrPassword), TString::fromUtf8(m_server.password)},
        };
    }

    // psqlODBC's own connect keys, for drivers whose connect string psqlODBC does not read.
    TString PsqlodbcExtras() const {
        return TString::fromUtf8("Servername=" + m_server.host + ";Port=" + m_server.port +
                                 ";Database=" + m_server.database);
    }

    static std::vector<std::vector<DataValue>> Rows(IProtocol& protocol, const TString& sql) {
        SQLQuery query(sql, false);
        TupleSourceRef source = protocol.RunQuery(query, {});
        std::vector<std::vector<DataValue>> rows;
        while (source && source->HasMoreTuples())
            rows.push_back(source->NextTuple()->GetDataValues());
        return rows;
    }
    static DataValue Value(IProtocol& protocol, const TString& sql) {
        const auto rows = Rows(protocol, sql);
        EXPECT_EQ(rows.size(), 1u) << sql.toStdString();
        return rows.empty() || rows[0].empty() ? DataValue() : rows[0][0];
    }
    static DataValue Value(DataConnection& connection, const TString& sql) {
        return Value(*connection.GetProtocol(), sql);
    }

    // Runs the body in a fresh child process; its failures are printed there and fail the test here.
    void InChild(const std::function<void()>& body) {
        const int code = RunInChild([&] {
            try {
                body();
            } catch (const VeltaraException& e) {
                ADD_FAILURE() << "uncaught: " << e.GetConcatenatedMessages().toStdString();
            }
            return testing::Test::HasFailure() ? 1 : 0;
        });
        EXPECT_EQ(code, 0) << "the child process failed (its output is above)";
    }

    // A name no other test process uses.
    static TString UniqueName(const char16_t* base) {
        static std::atomic<int> counter{0};
        return TString::Format(u"%s_%d_%d", base, static_cast<int>(::getpid()), counter.fetch_add(1));
    }

    ServerInfo m_server;
    FamilyDrivers m_drivers;
};
