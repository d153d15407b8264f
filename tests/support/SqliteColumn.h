#pragma once
// Test helper: the first column of every row a query gives on a SQLite file (an extract), as text;
// NULL as "NULL". Nothing when the file or the query cannot be read.

#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

inline std::vector<std::string> SqliteColumn(const std::filesystem::path& path, const std::string& query) {
    std::vector<std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(statement, 0);
                values.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}
