/*
 * Finds texts by identifier in a table compiled in from Strings.tbl. The include expands the rows
 * into a constant array, and the first look-up copies them into a hash map that is only read
 * afterwards. An unknown identifier, also when asked for through LookupTFmtStr, takes the
 * reporting path, whose set of seen identifiers is the one thing that needs a lock.
 */
#include "platform/zyncore/Catalogue.h"

#include "platform/zyncore/Log.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>

namespace {

struct Entry {
    StringId id;
    std::u16string_view text;
};

constexpr Entry kEntries[] = {
#define ZYN_STRING(id, text) {id, text},
#define ZYN_NAMED_STRING(id, name, text) {id, text},
#include "platform/zyncore/Strings.tbl"
#undef ZYN_STRING
#undef ZYN_NAMED_STRING
};

const std::unordered_map<StringId, std::u16string_view>& Table() {
    // Never freed, so look-ups still work during static destruction.
    static const auto* table = [] {
        auto* t = new std::unordered_map<StringId, std::u16string_view>();
        for (const Entry& e : kEntries)
            t->emplace(e.id, e.text);
        return t;
    }();
    return *table;
}

void ReportUnknownOnce(StringId id) {
    static std::mutex mutex;
    static std::set<StringId>* reported = new std::set<StringId>();
    {
        // The lock covers only the insert: logging happens after the block, so a logger that comes
        // back here does not deadlock.
        std::lock_guard lock(mutex);
        if (!reported->insert(id).second)
            return;
    }
    // Formatted by hand: going through the catalogue for this text could recurse.
    LogMessage(3, TString(u"Unknown string identifier ") + TString::number(id) + u".");
}

} // namespace

TString LookupTStr(StringId id) {
    const auto& table = Table();
    if (const auto it = table.find(id); it != table.end())
        return TString(it->second);
    ReportUnknownOnce(id);
    return TString(u"#") + TString::number(id);
}

TFormatString LookupTFmtStr(StringId id) {
    return TFormatString(LookupTStr(id));
}

bool HasCatalogueString(StringId id) {
    return Table().count(id) != 0;
}

std::vector<StringId> GetCatalogueStringIds() {
    std::vector<StringId> ids;
    for (const Entry& e : kEntries)
        ids.push_back(e.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}
