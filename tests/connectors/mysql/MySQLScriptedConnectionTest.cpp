// The connect sequence of the MySQL connection over the scripted driver, for the servers and drivers
// the throwaway MariaDB cannot be: a 4.0 server with a 5.1 driver, a 5.0 server with a 3.51 driver, a
// driver older than 3.51, a login the DROP probe refuses.
#include "connectors/mysql/MySQLConnection.h"
#include "connectors/mysql/MySQLLeafDialects.h"
#include "connectors/mysql/MySQLODBCProtocol.h"
#include "connectors/mysql/MySQLTestDrivers.h"
#include "connectors/registry/RegisterProDataServer.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/DataConnectionFactory.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLTableRelation.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class MySQLScriptedConnectionTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool registered = [] {
            RegisterProDataServer::Install(true);
            RegisterDataSources registrar;
            registrar.RegisterAll();
            return true;
        }();
        (void)registered;
    }

    // The scripted driver under the MySQL 5.1 name, reporting the given driver version.
    void Drivers(const std::string& driverVersion, const std::string& script) {
        m_drivers = std::make_unique<TestDrivers>(std::vector<TestDriver>{
            {"MySQL ODBC 5.1 Driver", ScriptedDriverLibrary(), driverVersion}
        });
        m_drivers->Env().Set("ZYN_FAKE_ODBC_SCRIPT",
                             m_drivers->Dir().WriteFile("script.txt", script).string());
    }

    RefCntPtr<MySQLConnection> Make(bool withDatabase = true) {
        ConnectionAttributes attrs = {
            {TString(DataConnection::attrClass),    u"mysql"      },
            {TString(DataConnection::attrServer),   u"old.example"},
            {TString(DataConnection::attrUsername), u"ann"        },
        };
        if (withDatabase)
            attrs[TString(DataConnection::attrDatabase)] = u"sales";
        RefCntPtr<DataConnection> made = DataConnectionFactory::CreateConnection(attrs);
        return RefCntPtr<MySQLConnection>(dynamic_cast<MySQLConnection*>(made.get()));
    }

    static MySQLBaseODBCProtocol& ProtocolOf(DataConnection& connection) {
        return dynamic_cast<MySQLBaseODBCProtocol&>(*connection.GetProtocol());
    }

    std::unique_ptr<TestDrivers> m_drivers;
};

TEST_F(MySQLScriptedConnectionTest, AServerBefore41WithA51DriverGetsTheUnicodeDialectAndItsCharacterSet) {
    Drivers("5.1.0", R"(info DBMS_VER 4.0.27-standard
query SELECT CONNECTION_ID()
column id bigint
row 255
end
query show variables like 'character_set'
column Variable_name varchar 64
column Value varchar 64
row character_set_client|utf8
row character_set|latin1
end
)");
    LogCapture log;
    RefCntPtr<MySQLConnection> connection = Make();
    ASSERT_TRUE(connection);
    connection->Connect();
    // The connection picks its dialect by driver; the registry's function by the 4.0 server.
    EXPECT_EQ(connection->GetBaseDialect(), MySQL41UnicodeDriverDialect::Singleton());
    EXPECT_EQ(MySQLConnection::DialectForServerVersion(connection->GetServerVersion()),
              MySQL4Dialect::Singleton());
    EXPECT_TRUE(log.Contains(u"Connected to MySQL version \"4.0.27-standard\", recognized as \"4.0.27\""));

    MySQLBaseODBCProtocol& protocol = ProtocolOf(*connection);
    EXPECT_EQ(protocol.GetSessionID(), TString(u"255"));
    EXPECT_EQ(protocol.GetGUIDPrefix(), TString(u"sid_000000FF_"));
    EXPECT_TRUE(protocol.CanCancelQueries());
    EXPECT_FALSE(log.Contains(u"SET NAMES"));

    // The scripted server refuses the DROP probe without "Unknown table": no temporary tables.
    EXPECT_TRUE(log.Contains(u"Can drop tables: No"));
    for (int capability : {20, 11, 16}) {
        EXPECT_FALSE(connection->HasCapability(capability));
        EXPECT_TRUE(protocol.IsCapabilityDefined(capability));
        EXPECT_FALSE(protocol.HasCapability(capability));
    }

    // Before 4.1 the server names a character set; only the variable of exactly that name counts.
    EXPECT_EQ(connection->GetServerCollationName(), TString(u"latin1_swedish_ci"));
    EXPECT_EQ(connection->GetCollation().GetName(), TString(u"LEN_RUS_S2"));
}

TEST_F(MySQLScriptedConnectionTest, A351DriverOnA50ServerSetsNamesAndCannotCancel) {
    Drivers("3.51.0", R"(info DBMS_VER 5.0.96
query SET NAMES 'utf8'
rowcount 0
end
query SELECT CONNECTION_ID()
column id bigint
end
)");
    LogCapture log;
    RefCntPtr<MySQLConnection> connection = Make(false);
    ASSERT_TRUE(connection);
    connection->Connect();
    MySQLBaseODBCProtocol& protocol = ProtocolOf(*connection);
    EXPECT_EQ(connection->GetBaseDialect(), MySQL41Dialect::Singleton());
    EXPECT_TRUE(log.Contains(u"SET NAMES 'utf8'"));
    EXPECT_FALSE(protocol.CanCancelQueries());
    for (int capability : {208, 226, 227, 224})
        EXPECT_TRUE(protocol.HasCapability(capability)) << capability;
    // No connection id: no session, no GUID prefix and no clean-up.
    EXPECT_TRUE(log.Contains(u"MySQLBaseODBCProtocol::InitSession: Unable to determine the session ID."));
    EXPECT_TRUE(protocol.GetSessionIdText().empty());
    EXPECT_TRUE(protocol.GetGUIDPrefix().empty());

    // A failed enum search does not fail the reading (the script does not know the statement).
    MetadataRecordList columns;
    EXPECT_NO_THROW(connection->LoadMetadata(columns));
    EXPECT_TRUE(log.Contains(u"`table_schema`=''"));
    EXPECT_TRUE(log.Contains(u"Failed to discover enum columns when reading metadata!"));
}

TEST_F(MySQLScriptedConnectionTest, ADriverOlderThan351IsRefusedAsNoUsableDriver) {
    Drivers("3.0.0", "info DBMS_VER 5.0.96\n");
    RefCntPtr<MySQLConnection> connection = Make();
    ASSERT_TRUE(connection);
    try {
        connection->Connect();
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::NoDriver);
        EXPECT_TRUE(e.GetConcatenatedMessages().contains(LookupTFmtStr(2956).arg(u"3.0.0").ToString()));
        EXPECT_TRUE(e.GetConcatenatedMessages().contains(LookupTFmtStr(3926).arg(u"old.example").ToString()));
    }
}

} // namespace
