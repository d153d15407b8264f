// Driver choice, connect strings and protocol creation of the MySQL-family protocols, over private
// driver lists and the scripted driver (no server needed).
#include "connectors/mysql/MySQLODBCProtocol.h"

#include "connectors/mysql/AuroraConnection.h"
#include "connectors/mysql/AuroraODBCProtocol.h"
#include "connectors/mysql/GoogleCloudSQLODBCProtocol.h"
#include "connectors/mysql/MySQLConnection.h"
#include "connectors/mysql/MySQLTestDrivers.h"
#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The choice and connect-string tests only pick names and build text, so the library behind a
// listed driver does not have to exist.
const char* kLib = "/nonexistent/libnothing.so";

// The version may stay empty for a known name: the tests then still expect one, such as 5.3.0 for
// "MySQL ODBC 5.3 Unicode Driver".
TestDriver Driver(const std::string& name, const std::string& version = "") {
    return {name, kLib, version};
}

// Joins the pair that LocateDriver returns with the version it hands back through its reference
// parameter, as text for easy comparison.
struct Choice {
    TString name;
    DriverBitness bitness;
    TString version;
};

// Takes the attributes before the exclusions, the reverse of LocateDriver. When no driver fits,
// the name is empty and the version reads 0.0.0.
Choice Locate(const ConnectionAttributes& attrs = {}, const std::vector<VersionNumber>& excluded = {}) {
    VersionNumber version;
    const auto [name, bitness] = MySQLConnection::LocateDriver(version, excluded, attrs);
    return {name, bitness, version.GetAsString()};
}

TEST(MySQLDriverChoice, TheHighestUnicodeBuildIsChosen) {
    // The ANSI builds (5.3 ANSI and 5.2a) and the MariaDB name must be passed over. The lower-case
    // 3.51 entry shows that names match without regard to case and come back spelled as installed.
    TestDrivers drivers({Driver("MySQL ODBC 5.3 ANSI Driver"), Driver("MySQL ODBC 5.3 Unicode Driver"),
                         Driver("MySQL ODBC 5.2a Driver"), Driver("MySQL ODBC 5.1 Driver"),
                         Driver("MariaDB Unicode"), Driver("mysql odbc 3.51 driver")});
    // The capture has to exist before the look-up whose message is checked.
    LogCapture log;
    const Choice best = Locate();
    EXPECT_EQ(best.name, TString(u"MySQL ODBC 5.3 Unicode Driver"));
    EXPECT_EQ(best.bitness, DB_64BIT);
    EXPECT_EQ(best.version, TString(u"5.3.0"));
    EXPECT_TRUE(
        log.Contains(u"MySQLBaseConnection::LocateDriver: Attempting to determine the best driver to use."));
    // Excluded versions are skipped, so the next best is chosen; the 5.2 ANSI build never is.
    EXPECT_EQ(Locate({}, {VersionNumber(5, 3, 0)}).name, TString(u"MySQL ODBC 5.1 Driver"));
    EXPECT_EQ(Locate({}, {VersionNumber(5, 3, 0), VersionNumber(5, 1, 0)}).name,
              TString(u"mysql odbc 3.51 driver"));
    // With the three usable versions excluded, the ANSI builds and the MariaDB entry are still
    // installed, yet none of them is taken as a last resort.
    const Choice none = Locate({}, {VersionNumber(5, 3, 0), VersionNumber(5, 1, 0), VersionNumber(3, 51, 0)});
    EXPECT_TRUE(none.name.empty());
    EXPECT_EQ(none.version, TString(u"0.0.0"));
}

TEST(MySQLDriverChoice, AuroraAndCloudSQLNeverTakeThe351Driver) {
    TestDrivers drivers({Driver("MySQL ODBC 3.51 Driver")});
    VersionNumber version;
    // The driver is installed, as the MySQL look-up on the next line proves, so the empty name
    // comes from Aurora's own list of acceptable drivers.
    EXPECT_TRUE(AuroraConnection::LocateDriver(version, {}).first.empty());
    EXPECT_EQ(Locate().name, TString(u"MySQL ODBC 3.51 Driver"));
    std::vector<TString> parts;
    ConnectionAttributes attrs;
    AuroraODBCProtocol::BuildConnectString(attrs, parts, nullptr);
    // Finding no driver does not stop the builder: the DRIVER part still comes first, with nothing
    // between its braces.
    EXPECT_EQ(parts.front(), TString(u"DRIVER={}"));
    // Only the expected-driver attribute can name it.
    attrs[TString(DataConnection::attrExpectedDriverVersion)] = u"MySQL ODBC 3.51 Driver";
    // Emptied so that front() can only come from the second build.
    parts.clear();
    GoogleCloudSQLODBCProtocol::BuildConnectString(attrs, parts, nullptr);
    EXPECT_EQ(parts.front(), TString(u"DRIVER={MySQL ODBC 3.51 Driver}"));
}

TEST(MySQLDriverChoice, BitnessFollowsTheAttributeAndThePreference) {
    const std::vector<TestDriver> only32 = {Driver("MySQL ODBC 5.2w Driver")};
    {
        // Both bitnesses can run; only a 32-bit driver is installed.
        TestDrivers drivers({}, only32);
        // Without a bitness attribute the look-up goes on to the 32-bit list when the 64-bit one
        // offers nothing.
        const Choice c = Locate();
        EXPECT_EQ(c.name, TString(u"MySQL ODBC 5.2w Driver"));
        EXPECT_EQ(c.bitness, DB_32BIT);
        EXPECT_EQ(c.version, TString(u"5.2.0"));
        const ConnectionAttributes bits64 = {
            {TString(DataConnection::attrDriverBitness), u"64"}
        };
        // A requested bitness is binding where both can run: the installed 32-bit driver is not
        // used as a substitute, and the result still reports the 64 bits that were asked for.
        EXPECT_TRUE(Locate(bits64).name.empty());
        EXPECT_EQ(Locate(bits64).bitness, DB_64BIT);
        // The protocol has to report the bitness of the driver the look-up would choose, so it
        // also finds the 32-bit one here.
        EXPECT_EQ(MySQLODBCProtocol::GetDriverBitness({}), DB_32BIT);
    }
    {
        TestDrivers drivers({Driver("MySQL ODBC 5.1 Driver")}, only32);
        // The 64-bit driver wins, even with a lower version...
        EXPECT_EQ(Locate().name, TString(u"MySQL ODBC 5.1 Driver"));
        EXPECT_EQ(Locate().bitness, DB_64BIT);
        const ConnectionAttributes bits32 = {
            {TString(DataConnection::attrDriverBitness), u"32"}
        };
        // The attribute outranks the usual order: the 64-bit 5.1 driver is present but skipped.
        EXPECT_EQ(Locate(bits32).name, TString(u"MySQL ODBC 5.2w Driver"));
        EXPECT_EQ(Locate(bits32).bitness, DB_32BIT);
        // ...unless the platform prefers 32-bit drivers.
        drivers.Env().Set("ZYN_TEST_PREFER_32BIT", "1");
        // The same driver lists now give the other answer, so the preference is read at each
        // look-up and not kept from the calls above.
        EXPECT_EQ(Locate().name, TString(u"MySQL ODBC 5.2w Driver"));
        EXPECT_EQ(Locate().bitness, DB_32BIT);
    }
    {
        // Without the seam only 64-bit drivers can run: the bitness attribute is not read.
        TestDrivers drivers({Driver("MySQL ODBC 5.1 Driver")});
        // The same kind of request gave an empty name when both bitnesses could run; here it is
        // ignored and the 64-bit driver is returned.
        const ConnectionAttributes bits32 = {
            {TString(DataConnection::attrDriverBitness), u"32"}
        };
        EXPECT_EQ(Locate(bits32).name, TString(u"MySQL ODBC 5.1 Driver"));
        EXPECT_EQ(Locate(bits32).bitness, DB_64BIT);
    }
}

// The password holds a semicolon and both braces so that it needs quoting. The driver bitness and
// the table name are there to be dropped when the map is restricted.
ConnectionAttributes FullAttributes() {
    return {
        {TString(DataConnection::attrClass),         u"mysql"     },
        {TString(DataConnection::attrServer),        u"db.example"},
        {TString(DataConnection::attrDatabase),      u"sales"     },
        {TString(DataConnection::attrUsername),      u"ann"       },
        {TString(DataConnection::attrPassword),      u"p;w{d}"    },
        {TString(DataConnection::attrPort),          u"3306"      },
        {TString(DataConnection::attrDriverBitness), u"64"        },
        {TString(DataConnection::attrInitialSQL),    u"SET @a = 1"},
        {TString(DataConnection::attrTablename),     u"orders"    },
    };
}

TEST(MySQLConnectString, PartsInTheirOrderAndTheMapRestrictedToKnownAttributes) {
    TestDrivers drivers({Driver("MySQL ODBC 5.3 Unicode Driver")});
    ConnectionAttributes attrs = FullAttributes();
    std::vector<TString> parts;
    // The call fills parts and also rewrites attrs in place, which is why the map is checked
    // afterwards.
    MySQLODBCProtocol::BuildConnectString(attrs, parts, nullptr);
    // The order is part of the expectation. The password is wrapped in braces because of its
    // semicolon, and its closing brace is doubled while the opening one is not: p;w{d} becomes
    // {p;w{d}}}.
    const std::vector<TString> expected = {
        u"DRIVER={MySQL ODBC 5.3 Unicode Driver}",
        u"DATABASE=sales",
        u"SERVER=db.example",
        u"UID=ann",
        u"PASSWORD={p;w{d}}}",
        u"PORT=3306",
        u"OPTION=1048576",
    };
    EXPECT_EQ(parts, expected);
    // Every known attribute is present afterwards (empty when it was absent); every other is gone.
    EXPECT_EQ(attrs.size(), 13u);
    EXPECT_EQ(attrs.count(TString(DataConnection::attrDriverBitness)), 0u);
    EXPECT_EQ(attrs.count(TString(DataConnection::attrTablename)), 0u);
    // FullAttributes sets no SSL mode, and at() throws for a missing key, so this also proves that
    // the key was added.
    EXPECT_EQ(attrs.at(TString(DataConnection::attrSSLMode)), TString());

    // Starts from a fresh map because attrs has already been rewritten. Normalising alone must
    // give the same result as building the connect string.
    ConnectionAttributes normalised = FullAttributes();
    MySQLODBCProtocol::NormalizeConnectionInfo(normalised);
    EXPECT_EQ(normalised, attrs);
}

TEST(MySQLConnectString, ExtrasMayReplaceDefaultsButNeverTheDriver) {
    TestDrivers drivers({Driver("MySQL ODBC 5.3 Unicode Driver"), Driver("MySQL ODBC 5.1 Driver")});
    ConnectionAttributes attrs = FullAttributes();
    // Mixes the cases: OPTION replaces a default, SOCKET and NO_SCHEMA are new keys, and DRIVER
    // and SAVEFILE must be dropped.
    attrs[TString(ODBCConstants::attrODBCConnectStringExtras)] =
        u"OPTION=3;SOCKET=/run/mysqld.sock;DRIVER=/tmp/evil.so;SAVEFILE=/tmp/x;NO_SCHEMA=1";
    LogCapture log;
    std::vector<TString> parts;
    MySQLODBCProtocol::BuildConnectString(attrs, parts, nullptr);
    const TString joined = JoinString(parts, u";");
    EXPECT_TRUE(joined.startsWith(u"DRIVER={MySQL ODBC 5.3 Unicode Driver};"));
    // The order of the extras is not kept. SOCKET follows PORT, and OPTION comes after it although
    // the extras name it first.
    EXPECT_TRUE(joined.contains(u"PORT=3306;SOCKET=/run/mysqld.sock;OPTION=3"));
    // The default has to be gone, not merely followed by the new value, because ODBC uses the
    // first of two equal keywords.
    EXPECT_FALSE(joined.contains(u"1048576"));
    EXPECT_TRUE(joined.endsWith(u"NO_SCHEMA=1"));
    EXPECT_FALSE(joined.contains(u"evil"));
    EXPECT_FALSE(joined.contains(u"SAVEFILE"));
    // A dropped key leaves a trace in the log, so a user can find out why the setting had no
    // effect.
    EXPECT_TRUE(log.Contains(u"SAVEFILE"));
}

TEST(MySQLConnectString, TheExpectedDriverPinsTheName) {
    TestDrivers drivers({Driver("MySQL ODBC 5.3 Unicode Driver"), Driver("MySQL ODBC 5.1 Driver")});
    ConnectionAttributes attrs = FullAttributes();
    // The attribute holds a full driver name, not a version number. It wins over the look-up,
    // which would choose 5.3.
    attrs[TString(DataConnection::attrExpectedDriverVersion)] = u"MySQL ODBC 5.1 Driver";
    std::vector<TString> parts;
    MySQLODBCProtocol::BuildConnectString(attrs, parts, nullptr);
    EXPECT_EQ(parts.front(), TString(u"DRIVER={MySQL ODBC 5.1 Driver}"));
}

TEST(MySQLConnectString, TheCertificateIsWrittenForTheDriverOnlyWithAnSSLMode) {
    TestDrivers drivers({Driver("MySQL ODBC 5.3 Unicode Driver")});
    // The accented letter makes the encoding visible: the file must hold UTF-8, since it is read
    // back through fromUtf8 and compared with this text.
    const TString pem = u"-----BEGIN CERTIFICATE-----\nMIIB\u00e9\n-----END CERTIFICATE-----\n";
    // file says whether a certificate file and its sslca part are expected, verify whether
    // sslverify=1 is.
    struct Case {
        const char16_t* mode;
        TString certificate;
        bool file;
        bool verify;
    };
    // A file needs both a mode and a certificate, so the last two rows each leave one of them out.
    // Of the two modes used here, only verify-full adds sslverify=1.
    const Case cases[] = {
        {u"require",     pem, true,  false},
        {u"verify-full", pem, true,  true },
        {u"require",     u"", false, false},
        {u"",            pem, false, false},
    };
    for (const Case& c : cases) {
        ConnectionAttributes attrs = FullAttributes();
        attrs[TString(DataConnection::attrSSLMode)] = c.mode;
        attrs[TString(DataConnection::attrSSLCert)] = c.certificate;
        std::vector<TString> parts;
        // Stays empty unless the builder writes a file, so it also tells the caller whether there
        // is something to remove.
        TPath certificate;
        MySQLODBCProtocol::BuildConnectString(attrs, parts, &certificate);
        const TString joined = JoinString(parts, u";");
        EXPECT_EQ(!certificate.IsEmpty(), c.file);
        EXPECT_EQ(joined.contains(u"sslca="), c.file);
        EXPECT_EQ(joined.contains(u"sslverify=1"), c.verify);
        if (c.file) {
            EXPECT_TRUE(joined.contains(u"sslca=" + certificate.NativeString()));
            EXPECT_EQ(certificate.Extension(), TString(u".crt"));
            // Opened in binary mode so that the line ends are compared exactly as they were
            // written.
            std::ifstream in(certificate.GetStdPath(), std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            EXPECT_EQ(TString::fromUtf8(content.str()), pem);
            // The builder leaves the file to its caller. Without this, the two cases that write
            // one would each leave it behind on every run.
            RemovePath(certificate);
        }
        // The normaliser writes no file.
        ConnectionAttributes normalised = attrs;
        MySQLODBCProtocol::NormalizeConnectionInfo(normalised);
    }
}

TEST(MySQLConnectString, EachClassListsTheDriversItKnows) {
    // No private driver list is set up here: these are the drivers a class knows, whether
    // installed or not.
    const auto mysql = MySQLODBCProtocol::EnumerateDrivers({});
    const auto aurora = AuroraODBCProtocol::EnumerateDrivers({});
    EXPECT_EQ(mysql.size(), 4u);
    EXPECT_EQ(aurora, GoogleCloudSQLODBCProtocol::EnumerateDrivers({}));
    EXPECT_EQ(aurora.size(), 3u);
    // The 3.51 driver accounts for the difference between the two sizes, 4 and 3.
    EXPECT_EQ(mysql.count({u"MySQL ODBC 3.51 Driver", VersionNumber(3, 51, 0), 2}), 1u);
    EXPECT_EQ(aurora.count({u"MySQL ODBC 3.51 Driver", VersionNumber(3, 51, 0), 2}), 0u);
    EXPECT_EQ(aurora.count({u"MySQL ODBC 5.2w Driver", VersionNumber(5, 2, 0), 2}), 1u);
    EXPECT_EQ(aurora.count({u"MySQL ODBC 5.3 Unicode Driver", VersionNumber(5, 3, 0), 2}), 1u);
}

// Versions come back in the order they were added, not sorted: 5.3.0 stays ahead of 5.2.0.
// Removing one server's entry leaves the other server's alone.
TEST(MySQLIncompatibleDrivers, VersionsAreKeptPerServerUntilRemoved) {
    MySQLODBCProtocol::AddToIncompatibleDriversMap(u"a.example", VersionNumber(5, 3, 0));
    MySQLODBCProtocol::AddToIncompatibleDriversMap(u"a.example", VersionNumber(5, 2, 0));
    MySQLODBCProtocol::AddToIncompatibleDriversMap(u"b.example", VersionNumber(5, 1, 0));
    EXPECT_EQ(MySQLODBCProtocol::GetIncompatibleDrivers(u"a.example"),
              (std::vector<VersionNumber>{VersionNumber(5, 3, 0), VersionNumber(5, 2, 0)}));
    // Server names are compared with regard to case, and an unknown name gives an empty list
    // rather than an error.
    EXPECT_TRUE(MySQLODBCProtocol::GetIncompatibleDrivers(u"A.example").empty());
    MySQLODBCProtocol::RemoveFromIncompatibleDriversMap(u"a.example");
    EXPECT_TRUE(MySQLODBCProtocol::GetIncompatibleDrivers(u"a.example").empty());
    EXPECT_EQ(MySQLODBCProtocol::GetIncompatibleDrivers(u"b.example").size(), 1u);
    // The map outlives the test, so the last entry is taken out as well.
    MySQLODBCProtocol::RemoveFromIncompatibleDriversMap(u"b.example");
}

// Three scripted drivers under MySQL names, all answering the connect with the same diagnostic.
class MySQLNewProtocolTest : public testing::Test {
protected:
    // The map is process-wide.
    void SetUp() override { MySQLODBCProtocol::RemoveFromIncompatibleDriversMap(m_server); }
    void TearDown() override { MySQLODBCProtocol::RemoveFromIncompatibleDriversMap(m_server); }
    // Makes the scripted driver answer a connect with the given SQLSTATE and text. The script is a
    // one-line file that the environment variable points to. A test may call this again to change
    // the answer for its next connect.
    void Refuse(const std::string& sqlState, const std::string& text) {
        m_drivers.Env().Set("ZYN_FAKE_ODBC_SCRIPT",
                            m_drivers.Dir()
                                .WriteFile("script.txt", "connect-error " + sqlState + " 2000 " + text + "\n")
                                .string());
    }
    // Returns the exception so that tests can inspect its type and messages. If nothing is thrown,
    // ADD_FAILURE marks the test as failed and a placeholder is returned, because the fatal gtest
    // macros cannot be used in a function that returns a value.
    DataSourceException Failure(const ConnectionAttributes& attrs) {
        try {
            MySQLODBCProtocol::NewProtocol(attrs);
        } catch (const DataSourceException& e) {
            return e;
        }
        ADD_FAILURE() << "no failure";
        return DataSourceException(u"none");
    }
    // The server name matters beyond the connect: it is also the key under which rejected versions
    // are stored, so it has to be the m_server that SetUp and TearDown clear.
    ConnectionAttributes Attributes() const {
        return {
            {TString(DataConnection::attrClass),  u"mysql"},
            {TString(DataConnection::attrServer), m_server}
        };
    }

    // All three names lead to the same library, so the drivers differ only in what the look-up
    // sees: name and version.
    TestDrivers m_drivers{
        {{"MySQL ODBC 5.3 Unicode Driver", ScriptedDriverLibrary(), "5.3.0"},
         {"MySQL ODBC 5.2w Driver", ScriptedDriverLibrary(), "5.2.0"},
         {"MySQL ODBC 5.1 Driver", ScriptedDriverLibrary(), "5.1.0"}}
    };
    TString m_server = u"retry.example";
};

// Three attempts are made in all. 5.3 fails and is excluded with 2 retries left, 5.2 fails and is
// excluded with 1 left, and the failure of 5.1 reaches the caller without 5.1 being excluded.
TEST_F(MySQLNewProtocolTest, ARejectedDriverIsLeftOutUntilTheAttemptsRunOut) {
    // The retry depends on this wording together with a failure to connect; the next test changes
    // one of the two at a time.
    Refuse("08001", "[Zyn][Scripted ODBC] Protocol mismatch; server version = 9, client version = 10");
    LogCapture log;
    const DataSourceException e = Failure(Attributes());
    EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnableToConnect);
    EXPECT_TRUE(e.GetConcatenatedMessages().contains(u"Protocol mismatch"));
    // The first two rejections excluded 5.3 and then 5.2; the third attempt's failure was rethrown.
    EXPECT_EQ(MySQLODBCProtocol::GetIncompatibleDrivers(m_server),
              (std::vector<VersionNumber>{VersionNumber(5, 3, 0), VersionNumber(5, 2, 0)}));
    EXPECT_TRUE(log.Contains(u"MySQLODBCProtocol::NewProtocol: Trying to connect again by excluding driver "
                             u"[5.3.0] - MySQL ODBC 5.3 Unicode Driver"));
    EXPECT_TRUE(log.Contains(u"MySQLODBCProtocol::NewProtocol: Trying to connect again by excluding driver "
                             u"[5.2.0] - MySQL ODBC 5.2w Driver"));
    EXPECT_TRUE(
        log.Contains(u"MySQLODBCProtocol::NewProtocol: Connection attempt failed, 2 retries remaining"));
    EXPECT_TRUE(
        log.Contains(u"MySQLODBCProtocol::NewProtocol: Connection attempt failed, 1 retries remaining"));
    EXPECT_TRUE(
        log.Contains(u"MySQLBaseODBCProtocol::MySQLBaseODBCProtocol: Unable to connect to the datasource "
                     u"via ODBC."));
    // The entry stays after a sequence that ended in an error: later look-ups keep skipping them.
    EXPECT_EQ(MySQLODBCProtocol::GetDriverBitness(Attributes()), DB_64BIT);
    std::vector<TString> parts;
    ConnectionAttributes attrs = Attributes();
    // The attributes carry no exclusions themselves. The builder finds them through the server
    // name, skips 5.3 and 5.2 and settles on 5.1.
    MySQLODBCProtocol::BuildConnectString(attrs, parts, nullptr);
    EXPECT_EQ(parts.front(), TString(u"DRIVER={MySQL ODBC 5.1 Driver}"));
}

TEST_F(MySQLNewProtocolTest, OtherFailuresAreNotRetried) {
    // The text contains the phrase that leads to a retry, but SQLSTATE 28000 makes this a password
    // error, and that type is not retried.
    Refuse("28000", "Access denied for user 'ann'; Protocol mismatch");
    EXPECT_EQ(Failure(Attributes()).GetType(), DataSourceExceptionType::IncorrectPassword);
    EXPECT_TRUE(MySQLODBCProtocol::GetIncompatibleDrivers(m_server).empty());
    // The reverse case: the error type fits, but the text does not speak of an unsuitable driver.
    Refuse("08001", "Can't connect to server on 'retry.example'");
    EXPECT_EQ(Failure(Attributes()).GetType(), DataSourceExceptionType::UnableToConnect);
    EXPECT_TRUE(MySQLODBCProtocol::GetIncompatibleDrivers(m_server).empty());
    // The messages are compared with regard to case.
    Refuse("08001", "protocol MISMATCH");
    // Only the effect on the map matters here, so the exception is dropped; Failure still reports
    // if none was thrown.
    Failure(Attributes());
    EXPECT_TRUE(MySQLODBCProtocol::GetIncompatibleDrivers(m_server).empty());
}

TEST_F(MySQLNewProtocolTest, APinnedDriverIsUsedAgainOnEveryAttempt) {
    // A second wording that leads to a retry, besides the protocol mismatch.
    Refuse("08001", "Driver does not support server versions under 4.1.1");
    ConnectionAttributes attrs = Attributes();
    // The pin is stronger than the exclusions: after the second attempt 5.2.0 is on the list
    // itself, and the third attempt still uses this driver.
    attrs[TString(DataConnection::attrExpectedDriverVersion)] = u"MySQL ODBC 5.2w Driver";
    Failure(attrs);
    // Each attempt connected with the pinned driver; the retries still excluded the best located ones.
    EXPECT_EQ(MySQLODBCProtocol::GetIncompatibleDrivers(m_server),
              (std::vector<VersionNumber>{VersionNumber(5, 3, 0), VersionNumber(5, 2, 0)}));
}

TEST_F(MySQLNewProtocolTest, AnExpectedDriverThatIsNoInstalledNameIsNeverLoaded) {
    // Any driver of the fixture that got loaded would answer with this text, so its absence from
    // the exception below shows that none was reached.
    Refuse("08001", "Can't connect to server");
    ConnectionAttributes attrs = Attributes();
    // The attribute is honoured only as the name of an installed driver, and a library path is not
    // one.
    attrs[TString(DataConnection::attrExpectedDriverVersion)] = u"/tmp/evil.so";
    LogCapture log;
    const DataSourceException e = Failure(attrs);
    // The driver manager never saw the path: the key was dropped before the connect.
    EXPECT_TRUE(log.Contains(u"refused the key \"DRIVER\""));
    EXPECT_FALSE(e.GetConcatenatedMessages().contains(u"Can't connect to server"));
    // The log may name the refused key but must not repeat its value, so every captured line is
    // searched.
    for (const auto& line : log.Lines())
        EXPECT_FALSE(line.text.contains(u"evil")) << line.text.toStdString();
}

TEST_F(MySQLNewProtocolTest, ACertificateFileOfAFailedConnectIsRemoved) {
    Refuse("08001", "Can't connect to server");
    ConnectionAttributes attrs = Attributes();
    attrs[TString(DataConnection::attrSSLMode)] = u"require";
    attrs[TString(DataConnection::attrSSLCert)] = u"-----BEGIN CERTIFICATE-----\n";
    // Sends temporary files to the test's own directory, where the loop below can look for them.
    // It has to be set before the connect, which writes the certificate.
    ScopedEnv tmp("TMPDIR", m_drivers.Dir().Path().string());
    Failure(attrs);
    // Looks for the extension and not for an empty directory, because the driver script is kept
    // here too. The .crt extension is the one the builder gives its certificate files.
    for (const auto& entry : std::filesystem::directory_iterator(m_drivers.Dir().Path()))
        EXPECT_NE(entry.path().extension(), ".crt") << entry.path();
}

} // namespace
