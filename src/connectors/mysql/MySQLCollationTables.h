#pragma once
// The character-set and collation tables of the MySQL dialects as data: 4.0 character sets to 4.1
// collation names, MySQL collation names to ICU collation names with their character-set codes, and the
// character-set introducers by code and by ICU collation name. The dialects build their look-ups from
// these rows when they are constructed.

#include <cstdint>
#include <span>
#include <string_view>

struct MySQLCharsetRow {
    std::u16string_view charset;
    std::u16string_view collation;
};

struct MySQLCollationRow {
    std::u16string_view mysqlName;
    std::u16string_view icuName;
    std::uint16_t code;
};

struct MySQLCodeIntroducerRow {
    std::uint16_t code;
    std::u16string_view introducer;
};

struct MySQLIcuIntroducerRow {
    std::u16string_view icuName;
    std::u16string_view introducer;
};

// The dialect's default collation word; also the key of the collation table's first row.
inline constexpr std::u16string_view kMySQLDefaultCollationWord = u"general";

// 4.0 character-set names to collation names, in insertion order.
std::span<const MySQLCharsetRow> GetMySQLCharsets();
// MySQL collation names (and the default word) to ICU names and character-set codes.
std::span<const MySQLCollationRow> GetMySQLCollations();
// Character-set codes 256 to 290 to their introducers (256: none).
std::span<const MySQLCodeIntroducerRow> GetMySQLCodeIntroducers();
// ICU collation names to introducers, each but "binary" followed by a blank.
std::span<const MySQLIcuIntroducerRow> GetMySQLIcuIntroducers();
