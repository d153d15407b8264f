#pragma once
// The private HOME/XDG tree that the program runs in during tests, and the program's trust in the
// test certificate authority of the service's stand-in.

#include "support/http/TrustTestAuthority.h"

#include <filesystem>
#include <map>
#include <string>

namespace DataSyncTests {

inline std::map<std::string, std::string> ProgramEnvironment(const std::filesystem::path& root) {
    return {
        {"HOME",            (root / "home").string()  },
        {"XDG_CONFIG_HOME", (root / "config").string()},
        {"XDG_DATA_HOME",   (root / "data").string()  },
        {"XDG_STATE_HOME",  (root / "state").string() },
        {"XDG_CACHE_HOME",  (root / "cache").string() },
        {"TMPDIR",          root.string()             },
        {"PATH",            "/usr/bin:/bin"           },
        {"LANG",            "C.UTF-8"                 },
    };
}

using standin::TrustTestAuthority;

} // namespace DataSyncTests
