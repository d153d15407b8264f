// Connect strings against a real PostgreSQL server through psqlODBC: passwords holding the connect
// string's delimiters log in intact and add no keyword; refused keys never reach the driver.
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zynmixins/ODBCConnectString.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCConnection.h"
#include "platform/zynmixins/ODBCResultReader.h"
#include "platform/zynmixins/ODBCStatement.h"
#include "support/servers/ServerInfo.h"

#include <gtest/gtest.h>

namespace {

using KV = ODBCConnectString::KeyValue;

class ODBCPostgreSQLLoginTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests never use an empty
    // m_server.
    void SetUp() override {
        auto info = ServerInfo::FromEnvironment("ZYN_TEST_PG_ENV");
        ASSERT_TRUE(info) << "the PostgreSQL fixture did not run (server.postgresql.start)";
        m_server = *info;
    }

    // The parts as the PostgreSQL protocol writes them: user and password judged by the narrow set.
    TString ConnectString(const std::string& user, const std::string& password,
                          const TString& extras = {}) const {
        const TString special = ODBCConnectStringConstants::SPECIAL_CHARS;
        const TString narrow = u"\"';%";
        std::vector<TString> parts = {
            ODBCConnectString::FormatKeyValuePair(u"DRIVER", u"{PostgreSQL Unicode}", special, false),
            ODBCConnectString::FormatKeyValuePair(u"DATABASE", TString::fromUtf8(m_server.database), special,
                                                  false),
            ODBCConnectString::FormatKeyValuePair(u"SERVER", TString::fromUtf8(m_server.host), special,
                                                  false),
            ODBCConnectString::FormatKeyValuePair(u"UID", TString::fromUtf8(user), narrow, false),
            ODBCConnectString::FormatKeyValuePair(u"PWD", TString::fromUtf8(password), narrow, false),
            ODBCConnectString::FormatKeyValuePair(u"PORT", TString::fromUtf8(m_server.port), special, false)};
        // The extras are appended as they are, because they may hold several pairs and quoting
        // would turn them into one value. They come last, so a DRIVER among them follows the real
        // one.
        if (!extras.empty())
            parts.push_back(extras);
        return JoinString(parts, u";");
    }

    // Asks the server who is logged in, which does not depend on what the connect string claimed.
    // The row check is non-fatal because the function returns a value; if no row arrives, the
    // empty result makes the caller's comparison fail as well.
    static TString CurrentUser(ODBCConnection& c) {
        ODBCStatement s(c);
        s.ExecDirect(u"SELECT current_user");
        ODBCResultReader reader(s);
        std::vector<DataValue> row;
        EXPECT_TRUE(reader.NextRow(row));
        return row.empty() ? TString() : row[0].GetString();
    }

    ServerInfo m_server;
};

TEST_F(ODBCPostgreSQLLoginTest, PasswordsWithDelimitersLogInAndAddNoKeyword) {
    // With no logins the loop below would pass without testing anything.
    ASSERT_FALSE(m_server.logins.empty());
    for (const auto& [role, password] : m_server.logins) {
        SCOPED_TRACE(role);
        const TString text = ConnectString(role, password);
        std::vector<TString> keys;
        // Reads the string back before connecting. A password that broke out of its value would
        // show up as an extra or a changed key in the list of six.
        for (const KV& p : ODBCConnectString::Split(text))
            keys.push_back(p.key);
        EXPECT_EQ(keys, (std::vector<TString>{u"DRIVER", u"DATABASE", u"SERVER", u"UID", u"PWD", u"PORT"}));

        ODBCConnection c;
        ASSERT_NO_THROW(c.Connect(text)) << "login " << role;
        // Proves that the login was made as the intended role and that the password arrived
        // unchanged.
        EXPECT_EQ(CurrentUser(c), TString::fromUtf8(role));
    }
}

// psqlODBC reports a refused password as 08001, not 28xxx, so the layer's SQLSTATE rule gives type 3.
TEST_F(ODBCPostgreSQLLoginTest, WrongPasswordIsRefusedWithoutShowingIt) {
    ODBCConnection c;
    try {
        c.Connect(ConnectString(m_server.user, "not-the-password"));
        // Reached only if Connect did not throw; without it, a successful login would let the test
        // pass.
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnableToConnect)
            << e.GetConcatenatedMessages().toStdString();
        // The server's own reason must reach the user, while the password that was tried must not
        // appear beside it.
        EXPECT_TRUE(e.GetConcatenatedMessages().contains(u"password authentication failed"));
        EXPECT_FALSE(e.GetConcatenatedMessages().contains(u"not-the-password"));
    }
}

TEST_F(ODBCPostgreSQLLoginTest, ExtrasCannotSwapTheDriverOrSaveAFile) {
    // Created before connecting so that it catches the messages written while the connect string
    // is filtered.
    LogCapture log;
    ODBCConnection c;
    // The connection is expected to succeed: refused keys are dropped and logged, and do not turn
    // into an error.
    ASSERT_NO_THROW(c.Connect(
        ConnectString(m_server.user, m_server.password,
                      u"DRIVER=/tmp/evil.so;SAVEFILE=/tmp/zyn-never-saved.dsn;FILEDSN=/tmp/x.dsn")));
    // Still the driver from the first pair, although a second DRIVER followed it in the text.
    EXPECT_EQ(c.GetDriverName(), TString(u"PostgreSQL Unicode"));
    EXPECT_EQ(CurrentUser(c), TString::fromUtf8(m_server.user));
    // The log names the refused keys in double quotes, and the check further down makes sure that
    // the driver path is not logged with them.
    EXPECT_TRUE(log.Contains(u"\"DRIVER\""));
    EXPECT_TRUE(log.Contains(u"\"SAVEFILE\""));
    EXPECT_TRUE(log.Contains(u"\"FILEDSN\""));
    EXPECT_FALSE(log.Contains(u"evil"));
    // SAVEFILE asks the driver manager to write the connection to a file, so finding this file
    // would mean that the key had got through.
    EXPECT_FALSE(std::ifstream("/tmp/zyn-never-saved.dsn").good());
}

TEST_F(ODBCPostgreSQLLoginTest, VersionsAreReadAfterConnecting) {
    ODBCConnection c;
    c.Connect(ConnectString(m_server.user, m_server.password));
    // Only a lower bound, so the test does not depend on which release is installed; it mainly
    // shows that both versions were read and parsed.
    EXPECT_GE(c.GetServerVersion(), VersionNumber(9, 0, 0));
    EXPECT_GE(c.GetDriverVersion(), VersionNumber(9, 0, 0));
}

} // namespace
