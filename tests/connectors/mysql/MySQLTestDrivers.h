#pragma once
// Test helper: a private odbcinst.ini that registers drivers under the MySQL driver names the connectors
// look for, each with the DriverVersion the connectors read, pointing at MariaDB Connector/ODBC, the
// scripted driver or SQLite ODBC. Points the driver manager (and the 32-bit seam, when given drivers)
// at it for the helper's lifetime.

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

struct TestDriver {
    std::string name;
    std::string library;
    std::string version;
};

inline const char* MariaDBDriverLibrary() {
    return ZYN_TEST_MARIADB_ODBC_DRIVER;
}
inline const char* ScriptedDriverLibrary() {
    return ZYN_TEST_SCRIPTED_ODBC_DRIVER;
}

class TestDrivers {
public:
    explicit TestDrivers(const std::vector<TestDriver>& drivers,
                         const std::vector<TestDriver>& drivers32 = {}) {
        Write("odbcinst.ini", drivers);
        m_env.Set("ODBCSYSINI", m_dir.Path().string());
        m_env.Set("ODBCINSTINI", "odbcinst.ini");
        m_env.Set("ODBCINI", (m_dir.Path() / "odbc.ini").string());
        m_dir.WriteFile("odbc.ini", "");
        if (drivers32.empty()) {
            m_env.Unset("ZYN_TEST_OTHER_BITNESS_ODBCINST");
        } else {
            Write("odbcinst32.ini", drivers32);
            m_env.Set("ZYN_TEST_OTHER_BITNESS_ODBCINST", (m_dir.Path() / "odbcinst32.ini").string());
        }
    }

    ScopedEnv& Env() { return m_env; }
    const TempDir& Dir() const { return m_dir; }

private:
    void Write(const std::string& file, const std::vector<TestDriver>& drivers) {
        std::string text;
        for (const TestDriver& d : drivers) {
            text += "[" + d.name + "]\nDriver=" + d.library + "\nThreading=0\n";
            if (!d.version.empty())
                text += "DriverVersion=" + d.version + "\n";
            text += "\n";
        }
        m_dir.WriteFile(file, text);
    }

    TempDir m_dir{"zyn-mysql-drivers"};
    ScopedEnv m_env;
};
