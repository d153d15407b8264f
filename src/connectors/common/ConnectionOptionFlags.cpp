#include "connectors/common/ConnectionOptionFlags.h"

#include <atomic>

namespace {
// Atomic: the options may be set on one thread and read by a connection on another.
std::atomic<bool> s_oracleAllowPathLoad{true};
std::atomic<bool> s_postgreSQLAnsi{false};
} // namespace

void SetOracleAllowPathLoadOption(bool allow) {
    s_oracleAllowPathLoad.store(allow);
}

bool GetOracleAllowPathLoadOption() {
    return s_oracleAllowPathLoad.load();
}

void SetPostgreSQLAnsiOption(bool ansi) {
    s_postgreSQLAnsi.store(ansi);
}

bool GetPostgreSQLAnsiOption() {
    return s_postgreSQLAnsi.load();
}
