/*
 * Treats the ordered pair set pairs27 as a map from one code to another.
 */
#include "platform/zynmixins/GenericODBCDialectProperties.h"

#include <limits>

namespace GenericODBC {

void SetTypeMapping(DialectProperties& record, std::int32_t from, std::int32_t to) {
    auto& map = record.pairs27;
    const auto first = map.lower_bound({from, std::numeric_limits<std::int32_t>::min()});
    auto last = first;
    while (last != map.end() && last->first == from)
        ++last;
    // The set compares whole pairs, so without this erase an old (from, x) would stay beside the
    // new pair, and FindTypeMapping would return the smaller target.
    map.erase(first, last);
    map.insert({from, to});
}

std::optional<std::int32_t> FindTypeMapping(const DialectProperties& record, std::int32_t from) {
    const auto it = record.pairs27.lower_bound({from, std::numeric_limits<std::int32_t>::min()});
    if (it == record.pairs27.end() || it->first != from)
        return std::nullopt;
    return it->second;
}

} // namespace GenericODBC
