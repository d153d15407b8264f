// The retry that leaves out a rejected driver, end to end: the two newest MySQL driver names load the
// scripted driver, which refuses every connect with "Protocol mismatch"; the third is MariaDB
// Connector/ODBC against the throwaway server, so the third attempt connects.
#include "connectors/mysql/MySQLConnection.h"
#include "connectors/mysql/MySQLLeafDialects.h"
#include "connectors/mysql/MySQLODBCProtocol.h"
#include "connectors/mysql/MySQLServerFixture.h"
#include "connectors/mysql/MySQLTestDrivers.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/DataSourceException.h"

namespace {

// Set before any driver is loaded: the driver manager reads the file's folder once per process.
const TestDrivers kDrivers({
    {"MySQL ODBC 5.3 Unicode Driver", ScriptedDriverLibrary(), "5.3.0"},
    {"MySQL ODBC 5.2w Driver",        ScriptedDriverLibrary(), "5.2.0"},
    {"MySQL ODBC 5.1 Driver",         MariaDBDriverLibrary(),  "5.1.0"},
});

class MySQLDriverRetryTest : public MySQLServerFixture {
protected:
    void SetUp() override {
        MySQLServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_env.Set("ZYN_FAKE_ODBC_SCRIPT",
                  m_dir
                      .WriteFile("script.txt",
                                 "connect-error 08004 1251 Protocol mismatch; server version = 11, "
                                 "client version = 10\n")
                      .string());
        MySQLODBCProtocol::RemoveFromIncompatibleDriversMap(Host());
    }
    TString Host() const { return TString::fromUtf8(Server().host); }

    TempDir m_dir{"zyn-mysql-retry"};
    ScopedEnv m_env;
};

TEST_F(MySQLDriverRetryTest, TheThirdAttemptConnectsWithTheNextBestDriverAndForgetsTheRejections) {
    LogCapture log;
    ProtocolRef protocol = MySQLODBCProtocol::NewProtocol(Attributes(u"mysql"));
    ASSERT_TRUE(protocol);
    EXPECT_EQ(protocol->GetDriverVersionString(), TString(u"5.1.0"));
    EXPECT_TRUE(
        log.Contains(u"MySQLODBCProtocol::NewProtocol: Trying to connect again by excluding driver [5.3.0] - "
                     u"MySQL ODBC 5.3 Unicode Driver"));
    EXPECT_TRUE(
        log.Contains(u"MySQLODBCProtocol::NewProtocol: Trying to connect again by excluding driver [5.2.0] - "
                     u"MySQL ODBC 5.2w Driver"));
    EXPECT_TRUE(
        log.Contains(u"MySQLODBCProtocol::NewProtocol: Connection attempt failed, 1 retries remaining"));
    // A success forgets the server's rejected drivers.
    EXPECT_TRUE(MySQLODBCProtocol::GetIncompatibleDrivers(Host()).empty());
    const Rows rows = Query(*protocol, u"SELECT 40 + 2");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].GetInt(), 42);
}

TEST_F(MySQLDriverRetryTest, AConnectionOfTheClassRetriesThroughTheRegistry) {
    RefCntPtr<MySQLBaseConnection> connection = Connect(u"mysql");
    ASSERT_TRUE(connection && connection->IsConnected());
    // A 5.1 driver is a Unicode driver.
    EXPECT_EQ(connection->GetBaseDialect(), MySQL41UnicodeDriverDialect::Singleton());
    EXPECT_EQ(connection->GetDriverVersion(), VersionNumber(5, 1, 0));
    EXPECT_TRUE(MySQLODBCProtocol::GetIncompatibleDrivers(Host()).empty());
}

TEST_F(MySQLDriverRetryTest, TheOtherClassesHaveNoRetry) {
    // Aurora takes the best driver from 5.1 on, the rejecting one, and reports its refusal.
    RefCntPtr<DataConnection> connection = Make(u"aurora");
    try {
        connection->Connect();
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnableToConnect);
        EXPECT_TRUE(e.GetConcatenatedMessages().contains(u"Protocol mismatch"));
    }
}

} // namespace
