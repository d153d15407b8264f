#pragma once
// Reads a fixture server's facts for a backend: the variable names the server.env file, as
// registered in CMake; under CI a missing server is an error, elsewhere a reason to skip.

#include "support/servers/ServerInfo.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

inline std::optional<ServerInfo> ConformanceServer(const char* variable, std::string& skipReason) {
    if (auto info = ServerInfo::FromEnvironment(variable))
        return info;
    skipReason = std::string("no server: ") + variable + " names no server.env (run through ctest)";
    if (const char* ci = std::getenv("CI"); ci && *ci)
        throw std::runtime_error(skipReason);
    return std::nullopt;
}
