#pragma once
// Test helper for the PostgreSQL-family connectors: installs ODBC drivers under the names a connector
// looks for, 64-bit through a private odbcinst.ini and 32-bit through the other-bitness seam, for the
// helper's lifetime. A driver is psqlODBC (real) or a library that does not exist, optionally with the
// DriverVersion key the driver lists read without connecting.

#include "platform/zyncore/TString.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <optional>
#include <string>
#include <vector>

struct FamilyDriver {
    TString name;
    // Empty: no DriverVersion key.
    std::string version = {};
    bool real = false;
};

class FamilyDrivers {
public:
    FamilyDrivers() = default;
    FamilyDrivers(const std::vector<FamilyDriver>& drivers64, const std::vector<FamilyDriver>& drivers32 = {},
                  bool prefer32 = false) {
        Install(drivers64, drivers32, prefer32);
    }

    void Install(const std::vector<FamilyDriver>& drivers64, const std::vector<FamilyDriver>& drivers32 = {},
                 bool prefer32 = false) {
        m_dir.WriteFile("odbcinst.ini", Ini(drivers64));
        m_dir.WriteFile("odbc.ini", "");
        m_env.Set("ODBCSYSINI", m_dir.Path().string())
            .Set("ODBCINSTINI", "odbcinst.ini")
            .Set("ODBCINI", (m_dir / "odbc.ini").string())
            .Set("ZYN_TEST_PREFER_32BIT", prefer32 ? std::optional<std::string>("1") : std::nullopt);
        if (drivers32.empty())
            m_env.Unset("ZYN_TEST_OTHER_BITNESS_ODBCINST");
        else
            m_env.Set("ZYN_TEST_OTHER_BITNESS_ODBCINST",
                      m_dir.WriteFile("odbcinst32.ini", Ini(drivers32)).string());
    }

private:
    static std::string Ini(const std::vector<FamilyDriver>& drivers) {
        std::string ini;
        for (const FamilyDriver& d : drivers) {
            ini += "[" + d.name.toStdString() + "]\n";
            ini +=
                "Driver=" + (d.real ? std::string(ZYN_PSQLODBC_DRIVER) : "/nonexistent/zyn-driver.so") + "\n";
            if (!d.version.empty())
                ini += "DriverVersion=" + d.version + "\n";
        }
        return ini;
    }

    TempDir m_dir{"zyn-family-odbcinst"};
    ScopedEnv m_env;
};
