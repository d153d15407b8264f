#pragma once
// Test helper: the facts a throwaway server's start script wrote (server.env) and its special logins.
// A test reads them through the variable its CMake registration sets, e.g. ZYN_TEST_PG_ENV.

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ServerInfo {
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    std::string database;
    // Role and password pairs whose passwords hold connect-string delimiters.
    std::vector<std::pair<std::string, std::string>> logins;

    // Empty when the variable is unset or the file is missing (the server fixture did not run).
    static std::optional<ServerInfo> FromEnvironment(const char* variable) {
        const char* file = std::getenv(variable);
        if (!file || !*file)
            return std::nullopt;
        std::ifstream in(file);
        if (!in)
            return std::nullopt;
        std::map<std::string, std::string> values;
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            if (eq != std::string::npos)
                values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        ServerInfo info{values["HOST"],     values["PORT"],     values["USER"],
                        values["PASSWORD"], values["DATABASE"], {}};
        if (!values["LOGINS"].empty()) {
            std::ifstream logins(values["LOGINS"]);
            for (std::string line; std::getline(logins, line);) {
                const auto tab = line.find('\t');
                if (line.empty() || line[0] == '#' || tab == std::string::npos)
                    continue;
                info.logins.emplace_back(line.substr(0, tab), line.substr(tab + 1));
            }
        }
        return info;
    }
};
