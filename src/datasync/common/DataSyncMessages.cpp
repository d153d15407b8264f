/*
 * Stores format texts by identifier and turns them, with their arguments, into finished messages.
 * The fixed-count overloads pack their arguments into a vector and call the one list overload,
 * which looks up the format and hands both to TString::FormatV. A missing identifier and a failed
 * formatting both surface as DataSyncException with category 0, while running out of memory passes
 * through unchanged.
 */
#include "datasync/common/DataSyncMessages.h"

#include "datasync/common/DataSyncException.h"

#include <exception>
#include <new>

namespace DataSync {

namespace {
// A fixed text outside the catalogue, so reporting a formatting failure needs no further lookup or
// formatting.
constexpr char16_t kFormatFailure[] = u"Failed to get the localized message.";
} // namespace

DataSyncMessages::~DataSyncMessages() = default;

void DataSyncMessages::AddMessage(int id, const TString& text) {
    // Assignment through the index adds a new entry or overwrites an existing one. The map has no
    // lock, so texts should be added before other threads read it.
    m_messages[id] = text;
}

TString DataSyncMessages::GetMessage(int id) const {
    // find() instead of the index operator, which would insert an empty text for an unknown
    // identifier and is not available in a const method.
    const auto it = m_messages.find(id);
    if (it == m_messages.end())
        throw DataSyncException(0, u"ERROR: " + TString::number(id) + u"<unable to retrieve message format>");
    return it->second;
}

TString DataSyncMessages::FormatMessage(int id, const std::vector<TString>& arguments) const {
    // The lookup comes before the count check, so an unknown identifier raises even with too many
    // arguments. For a known one, eight arguments are formatted and nine give an empty text.
    const TString format = GetMessage(id);
    if (arguments.size() > kMaxArguments)
        return TString();
    // The arguments are inserted as text and never read as formats themselves.
    const std::vector<FormatArg> values(arguments.begin(), arguments.end());
    try {
        // bad_alloc derives from std::exception, so its handler must stay first; otherwise an
        // out-of-memory condition would be reported as a formatting failure.
        return TString::FormatV(format, values);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw DataSyncException(0, kFormatFailure);
    }
}

TString DataSyncMessages::FormatMessage(int id, const TString& a1, const TString& a2, const TString& a3,
                                        const TString& a4, const TString& a5) const {
    return FormatMessage(id, std::vector<TString>{a1, a2, a3, a4, a5});
}

TString DataSyncMessages::FormatMessage(int id, const TString& a1, const TString& a2, const TString& a3,
                                        const TString& a4) const {
    return FormatMessage(id, std::vector<TString>{a1, a2, a3, a4});
}

TString DataSyncMessages::FormatMessage(int id, const TString& a1, const TString& a2,
                                        const TString& a3) const {
    return FormatMessage(id, std::vector<TString>{a1, a2, a3});
}

TString DataSyncMessages::FormatMessage(int id, const TString& a1, const TString& a2) const {
    return FormatMessage(id, std::vector<TString>{a1, a2});
}

TString DataSyncMessages::FormatMessage(int id, const TString& a1) const {
    // The explicit vector keeps this from resolving to the same one-argument overload and
    // recursing.
    return FormatMessage(id, std::vector<TString>{a1});
}

TString DataSyncMessages::FormatMessage(int id) const {
    return FormatMessage(id, std::vector<TString>{});
}

} // namespace DataSync
