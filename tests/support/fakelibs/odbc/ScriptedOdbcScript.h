#pragma once
// The script a test gives the scripted ODBC driver: the SQLGetInfo texts it reports, a failure of every
// connect, and the statements it answers (columns and rows, or a diagnostic). Read from the UTF-8
// file named by ZYN_FAKE_ODBC_SCRIPT when a connection is made.
//
//   # a comment
//   info DBMS_NAME ZynBase                     SQLGetInfo texts: DBMS_NAME, DBMS_VER, DRIVER_VER,
//   info DBMS_VER 07.02.0010                   DRIVER_NAME, IDENTIFIER_QUOTE_CHAR
//   connect-error 28000 18456 Login failed.    every connect fails with this diagnostic
//   query SELECT n, name FROM t                a statement, matched exactly
//   column n integer                           integer, bigint, double, bit, varchar [size]
//   column name varchar 40
//   row 1|one                                  values split at '|'; \N is NULL
//   row 2|\N
//   end
//   query DELETE FROM t
//   rowcount 3                                 a statement without a result
//   end
//   query SELECT broken
//   error 42S02 208 Invalid object name 'broken'.
//   end
//
// A statement the script does not hold fails with SQLSTATE 42000.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zynfakeodbc {

struct Diagnostic {
    std::string sqlState;
    long native = 0;
    std::u16string message;
};

struct ScriptColumn {
    std::u16string name;
    short sqlType = 0;
    unsigned long size = 0;
};

struct ScriptQuery {
    std::u16string sql;
    std::vector<ScriptColumn> columns;
    std::vector<std::vector<std::optional<std::u16string>>> rows;
    std::optional<Diagnostic> error;
    long rowCount = -1;
};

struct Script {
    std::map<std::string, std::u16string> info;
    std::optional<Diagnostic> connectError;
    std::vector<ScriptQuery> queries;

    const ScriptQuery* Find(const std::u16string& sql) const;
    // The script of the file; a file that cannot be read or a line that cannot be understood gives
    // the reason in error.
    static std::optional<Script> Load(const std::string& path, std::string& error);
};

std::u16string FromUtf8(const std::string& text);

} // namespace zynfakeodbc
