// Points the driver manager at the build tree's private odbcinst.ini before any test runs, so no test
// reads /etc/odbcinst.ini or the user's ~/.odbc.ini. Compiled into each test executable that links
// test_support_odbc_env; a test may still switch to files of its own with ScopedEnv.
#include <cstdlib>
#include <string>

namespace {

struct PrivateOdbcEnvironment {
    PrivateOdbcEnvironment() {
        const std::string dir = ZYN_ODBC_TEST_DIR;
        ::setenv("ODBCSYSINI", dir.c_str(), 1);
        ::setenv("ODBCINSTINI", "odbcinst.ini", 1);
        ::setenv("ODBCINI", (dir + "/odbc.ini").c_str(), 1);
        ::setenv("HOME", (dir + "/home").c_str(), 1);
        ::unsetenv("ZYN_TEST_OTHER_BITNESS_ODBCINST");
    }
};

const PrivateOdbcEnvironment s_privateOdbcEnvironment;

} // namespace
