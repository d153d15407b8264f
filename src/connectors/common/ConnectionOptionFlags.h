#pragma once
// The two process-wide connection switches the connectors own: whether the Oracle client library may
// be found through the library search path (default on) and whether PostgreSQL connections use the
// ANSI driver (default off). Registered as connection options at start-up.

void SetOracleAllowPathLoadOption(bool allow);
bool GetOracleAllowPathLoadOption();
void SetPostgreSQLAnsiOption(bool ansi);
bool GetPostgreSQLAnsiOption();
