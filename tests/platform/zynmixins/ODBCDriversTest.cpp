/*
 * Checks how installed ODBC drivers and their versions are found in the driver manager's
 * configuration. Install() writes the ini files into a temporary directory and points the
 * environment at them, so it has to run before the first lookup in a test. Drivers of the other
 * bitness come from a separate file, named by a variable that only the test for them sets.
 */
#include "platform/zynmixins/ODBCDrivers.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Each test registers its own drivers: ODBCSYSINI decides which odbcinst.ini the driver manager reads.
class ODBCDriversTest : public testing::Test {
protected:
    // Sets the user-level locations, HOME and ODBCINI, as well as the system one, so that drivers
    // or data sources configured on the machine do not mix with the test's own.
    void Install(const std::string& odbcinst) {
        m_dir.WriteFile("odbcinst.ini", odbcinst);
        m_dir.WriteFile("odbc.ini", "");
        m_env.Set("ODBCSYSINI", m_dir.Path().string())
            .Set("ODBCINSTINI", "odbcinst.ini")
            .Set("ODBCINI", (m_dir / "odbc.ini").string())
            .Set("HOME", m_dir.Path().string())
            .Unset("ZYN_TEST_OTHER_BITNESS_ODBCINST");
    }

    TempDir m_dir{"zyn-odbcinst"};
    ScopedEnv m_env;
};

// The ODBC section holds settings of the driver manager and must not be listed as a driver. Alpha
// Driver has no DriverVersion and names a library that does not exist, yet it is still expected in
// the list.
const char* const kTwoDrivers = "[ODBC]\nTrace=No\n\n"
                                "[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n"
                                "DriverVersion=13.02.0000\n\n"
                                "[Alpha Driver]\nDriver=/nonexistent/alpha.so\n";

TEST_F(ODBCDriversTest, EnumeratesTheSectionsOfTheConfiguredFileInAscendingOrder) {
    Install(kTwoDrivers);
    EXPECT_EQ(ODBCDrivers::EnumerateDrivers(ODBCDrivers::kBitness64),
              (std::set<TString>{u"Alpha Driver", u"PostgreSQL Unicode"}));
}

TEST_F(ODBCDriversTest, OtherBitnessDriversExistOnlyThroughTheSeam) {
    Install(kTwoDrivers);
    // Without the variable the 32-bit list is empty, even though the 64-bit file has two drivers.
    EXPECT_TRUE(ODBCDrivers::EnumerateDrivers(ODBCDrivers::kBitness32).empty());
    m_dir.WriteFile("odbcinst32.ini", "[Old Driver 32]\nDriver=/x.so\nDriverVersion=2.1\n[ODBC]\nA=B\n");
    m_env.Set("ZYN_TEST_OTHER_BITNESS_ODBCINST", (m_dir / "odbcinst32.ini").string());
    EXPECT_EQ(ODBCDrivers::EnumerateDrivers(ODBCDrivers::kBitness32), (std::set<TString>{u"Old Driver 32"}));
    VersionNumber v;
    // The braces around the name are accepted and ignored in the lookup.
    EXPECT_TRUE(
        ODBCDrivers::GetDriverVersion(u"{Old Driver 32}", v, VersionNumber(), ODBCDrivers::kBitness32));
    EXPECT_EQ(v, VersionNumber(2, 1, 0));
    EXPECT_FALSE(
        ODBCDrivers::GetDriverVersion(u"Old Driver 32", v, VersionNumber(), ODBCDrivers::kBitness64));
}

TEST_F(ODBCDriversTest, DriverVersionComesFromTheKeyElseTheDefault) {
    Install(kTwoDrivers);
    VersionNumber v;
    ASSERT_TRUE(ODBCDrivers::GetDriverVersion(u"{PostgreSQL Unicode}", v, VersionNumber(1, 0, 0),
                                              ODBCDrivers::kBitness64));
    // The parts are read as numbers, so 13.02.0000 equals 13.2.0.
    EXPECT_EQ(v, VersionNumber(13, 2, 0));
    // A driver without the key is still found: the call returns true and hands back the default.
    ASSERT_TRUE(
        ODBCDrivers::GetDriverVersion(u"Alpha Driver", v, VersionNumber(9, 9, 9), ODBCDrivers::kBitness64));
    EXPECT_EQ(v, VersionNumber(9, 9, 9));
}

TEST_F(ODBCDriversTest, UnknownDriverHasNoVersionAndLeavesTheOutputAlone) {
    Install(kTwoDrivers);
    // A recognisable starting value, so that a write on a failed lookup would be noticed.
    VersionNumber v(4, 5, 6);
    // Driver names are case-sensitive here, and the path of a driver's library is not accepted in
    // place of its name.
    EXPECT_FALSE(
        ODBCDrivers::GetDriverVersion(u"postgresql unicode", v, VersionNumber(), ODBCDrivers::kBitness64));
    EXPECT_FALSE(ODBCDrivers::GetDriverVersion(u"/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", v,
                                               VersionNumber(), ODBCDrivers::kBitness64));
    EXPECT_EQ(v, VersionNumber(4, 5, 6));
}

TEST_F(ODBCDriversTest, ChangedFileIsReadAgain) {
    Install(kTwoDrivers);
    ASSERT_EQ(ODBCDrivers::EnumerateDrivers(ODBCDrivers::kBitness64).size(), 2u);
    TempDir other("zyn-odbcinst2");
    other.WriteFile("odbcinst.ini", "[Only One]\nDriver=/x.so\n");
    // Points to another directory after the first read; a list cached from that read would still
    // hold two drivers.
    m_env.Set("ODBCSYSINI", other.Path().string());
    EXPECT_EQ(ODBCDrivers::EnumerateDrivers(ODBCDrivers::kBitness64), (std::set<TString>{u"Only One"}));
}

} // namespace
