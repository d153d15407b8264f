#pragma once
// GenericODBC::DialectProperties: what one dialect detected through generic ODBC allows: its
// identifier rules (quote, characters, length limit) and the sets of supported function, operator,
// type-pair and join codes that GenericODBCDetectedDialect works from. Builders fill one record per
// dialect once; afterwards it is only read.

#include "platform/zyncore/TString.h"

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

namespace GenericODBC {

// Orders (first, second) with the second code compared as unsigned, the order of the ODBC
// conversion pairs.
struct UnsignedSecondLess {
    bool operator()(const std::pair<std::int32_t, std::int32_t>& a,
                    const std::pair<std::int32_t, std::int32_t>& b) const {
        if (a.first != b.first)
            return a.first < b.first;
        return static_cast<std::uint32_t>(a.second) < static_cast<std::uint32_t>(b.second);
    }
};

struct DialectProperties {
    using CodeSet = std::set<std::int32_t>;
    using PairSet = std::set<std::pair<std::int32_t, std::int32_t>>;
    using OdbcPairSet = std::set<std::pair<std::int32_t, std::int32_t>, UnsignedSecondLess>;

    // The limit that means "no limit" (a builder's -1).
    static constexpr std::uint16_t kNoLimit = 65535;

    std::int32_t code = 0;
    bool flag = false;
    // Maximum identifier length; kNoLimit for none.
    std::uint16_t limit = 0;
    // The identifier quote; empty: identifiers are never quoted.
    TString quoteText;
    TString secondText;
    // Characters an identifier may hold without quoting.
    TString identifierChars;
    bool flagByte1 = false;
    bool flagByte2 = false;
    bool flagByte3 = false;
    bool flagByte4 = false;
    // Supported function and operator codes, by group.
    CodeSet set11, set12, set13, set14, set15, set16, set17, set18, set19, set20, set21, set22, set23;
    // Implicit casts between expression types.
    PairSet pairs24, pairs25;
    // SQL_CONVERT pairs of the driver.
    OdbcPairSet pairs26;
    // Cast target per expression type, used as a map through SetTypeMapping and FindTypeMapping.
    PairSet pairs27;
    // Join and aggregate support.
    CodeSet set28, set29;
    std::int32_t count = 0;
};

// Makes from map to to in the record's type map (field 27): the last write for a code wins.
void SetTypeMapping(DialectProperties& record, std::int32_t from, std::int32_t to);
std::optional<std::int32_t> FindTypeMapping(const DialectProperties& record, std::int32_t from);

} // namespace GenericODBC
