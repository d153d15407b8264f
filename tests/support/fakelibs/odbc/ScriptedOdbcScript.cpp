/*
 * Parses the line-based script into memory and looks queries up in it. Load reads the first word
 * of each line as a keyword and hands the remainder to small readers, which convert text from
 * UTF-8 to UTF-16. Lines between "query" and "end" fill the latest query, and the first line not
 * understood abandons the whole load with its position in the error. Find then serves the loaded
 * queries by exact text.
 */
#include "ScriptedOdbcScript.h"

#include <fstream>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <sstream>

namespace zynfakeodbc {

namespace {

// Drops leading blanks but keeps trailing ones, which therefore count as part of a query text or
// last value.
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

bool ReadDiagnostic(std::istringstream& in, Diagnostic& d) {
    in >> d.sqlState >> d.native;
    d.message = FromUtf8(Rest(in));
    // SQLGetDiagRecW copies exactly five characters of the state, so any other length is refused.
    return d.sqlState.size() == 5;
}

bool ReadColumn(std::istringstream& in, ScriptColumn& c) {
    std::string name, type;
    in >> name >> type;
    c.name = FromUtf8(name);
    if (type == "integer") {
        c.sqlType = SQL_INTEGER;
        c.size = 10;
    } else if (type == "bigint") {
        c.sqlType = SQL_BIGINT;
        c.size = 19;
    } else if (type == "double") {
        c.sqlType = SQL_DOUBLE;
        c.size = 15;
    } else if (type == "bit") {
        c.sqlType = SQL_BIT;
        c.size = 1;
    } else if (type == "varchar") {
        c.sqlType = SQL_WVARCHAR;
        // The default stays when no size follows the type, as reading at the end of the stream
        // leaves the variable alone.
        c.size = 255;
        in >> c.size;
    } else {
        return false;
    }
    return !name.empty();
}

} // namespace

std::u16string FromUtf8(const std::string& s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t cp = b;
        std::size_t n = 1;
        if (b >= 0xF0) {
            cp = b & 0x07;
            n = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            n = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            n = 2;
        }
        // Each continuation byte adds six bits; the bound on i + k stops a sequence cut off by the
        // end of the string.
        for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        if (cp >= 0x10000) {
            // Code points beyond 16 bits need a surrogate pair: U+1F600 leaves 0xF600, giving
            // 0xD83D and 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// The pointer refers into this script, and the first of several equal queries wins.
const ScriptQuery* Script::Find(const std::u16string& sql) const {
    for (const ScriptQuery& q : queries)
        if (q.sql == sql)
            return &q;
    return nullptr;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    Script script;
    ScriptQuery* query = nullptr;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        std::istringstream in(line);
        std::string word;
        in >> word;
        bool ok = true;
        if (word.empty() || word[0] == '#') {
            continue;
        } else if (word == "info") {
            std::string name;
            in >> name;
            script.info[name] = FromUtf8(Rest(in));
        } else if (word == "connect-error") {
            Diagnostic d;
            ok = ReadDiagnostic(in, d);
            script.connectError = d;
        } else if (word == "query") {
            script.queries.push_back({});
            // Taken anew after each push_back, since growth may move the earlier queries.
            query = &script.queries.back();
            query->sql = FromUtf8(Rest(in));
        } else if (word == "end") {
            ok = query != nullptr;
            query = nullptr;
        } else if (!query) {
            ok = false;
        } else if (word == "column") {
            ScriptColumn c;
            ok = ReadColumn(in, c);
            query->columns.push_back(c);
        } else if (word == "row") {
            std::vector<std::optional<std::u16string>> row;
            std::istringstream values(Rest(in));
            // "1|\N|x" gives the text 1, a NULL and the text x.
            for (std::string v; std::getline(values, v, '|');)
                row.push_back(v == "\\N" ? std::nullopt : std::optional<std::u16string>(FromUtf8(v)));
            // Column lines must precede rows, and the driver indexes rows by column number relying
            // on equal counts.
            ok = row.size() == query->columns.size();
            query->rows.push_back(std::move(row));
        } else if (word == "rowcount") {
            in >> query->rowCount;
        } else if (word == "error") {
            Diagnostic d;
            ok = ReadDiagnostic(in, d);
            query->error = d;
        } else {
            ok = false;
        }
        if (!ok) {
            error = path + ":" + std::to_string(number) + ": cannot understand \"" + line + "\"";
            return std::nullopt;
        }
    }
    return script;
}

} // namespace zynfakeodbc
