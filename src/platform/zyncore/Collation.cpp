/*
 * Turns collation names into shared, immutable records and answers questions about them. The
 * constructor passes the name to Intern, which normalises it and either finds the record in a
 * process-wide table or has Parse build one. A Collation then holds just that pointer and its
 * 16-bit code, with null standing for unknown, so each accessor has to handle null. Because one
 * canonical name has one record, comparing pointers is enough to compare names; IsEquivalent goes
 * further and compares keys with the defaults filled in.
 */
#include "platform/zyncore/Collation.h"

#include <map>
#include <memory>
#include <mutex>
#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unordered_map>

struct CollationInfo {
    enum class Kind { Binary, Icu, NameOnly };
    Kind kind = Kind::NameOnly;
    TString name;
    TString locale;
    TString displayLanguage;
    TString displayCountry;
    TString displayName;
    // Components with defaults filled in: equal keys order text the same way.
    TString equivalenceKey;
    bool caseSensitive = true;
    bool accentSensitive = true;
};

namespace {

constexpr char16_t kBinaryName[] = u"binary";
constexpr char16_t kUnknownName[] = u"unknown";

TString ToLowerEnglish(const TString& s) {
    icu::UnicodeString u(s.data(), static_cast<int32_t>(s.size()));
    u.toLower(icu::Locale::getEnglish());
    return TString(std::u16string(u.getBuffer(), static_cast<std::size_t>(u.length())));
}

using DisplayFn = int32_t (*)(const char*, const char*, UChar*, int32_t, UErrorCode*);

// Runs one of ICU's display-name functions with English output. A name too long for the buffer
// counts as a failure and gives an empty string, which Parse replaces for the language and the
// full name.
TString Display(DisplayFn fn, const std::string& locale) {
    UChar buf[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = fn(locale.c_str(), "en", buf, 256, &status);
    if (U_FAILURE(status) || n <= 0)
        return {};
    return TString(reinterpret_cast<const char16_t*>(buf),
                   static_cast<std::size_t>(std::min(n, int32_t{255})));
}

// The fallback for names Parse cannot read. The lower-case "name:" prefix keeps the key apart from
// those of parsed names, which are built from upper-case parts, so such a name is equivalent only
// to itself.
std::unique_ptr<CollationInfo> MakeNameOnly(const TString& name) {
    auto info = std::make_unique<CollationInfo>();
    info->name = name;
    info->displayName = name;
    info->equivalenceKey = u"name:" + name;
    return info;
}

// Parses an upper-case short name such as "LZH_S2_ZHANS" (key letter, then value, "_" between).
std::unique_ptr<CollationInfo> Parse(const TString& upper) {
    static constexpr std::u16string_view kKeys = u"ABCDEFHKLNRSTVZ";
    std::map<char16_t, TString> parts;
    for (const TString& piece : SplitString(upper, u"_")) {
        // A piece needs a known key letter and a value, and a key may occur once. "LDE_S2_S3"
        // repeats S, so the whole name becomes name-only instead of one strength winning silently.
        if (piece.size() < 2 || kKeys.find(piece[0]) == std::u16string_view::npos || parts.count(piece[0]))
            return MakeNameOnly(upper);
        parts[piece[0]] = piece.mid(1);
    }
    if (parts.empty())
        return MakeNameOnly(upper);
    if (parts.count(u'S')) {
        const TString& s = parts[u'S'];
        if (s != u"1" && s != u"2" && s != u"3" && s != u"4" && s != u"I")
            return MakeNameOnly(upper);
    }

    auto info = std::make_unique<CollationInfo>();
    info->kind = CollationInfo::Kind::Icu;
    info->name = upper;

    TString language = parts.count(u'L') ? parts[u'L'].toLower() : TString(u"root");
    TString base = language;
    if (parts.count(u'Z')) {
        TString script = parts[u'Z'].toLower();
        // Locale ids write scripts in title case: "HANS" becomes "hans", then "Hans", which gives
        // "zh_Hans".
        script[0] = TString(script.left(1)).toUpper()[0];
        base += u"_" + script;
    }
    if (parts.count(u'R'))
        base += u"_" + parts[u'R'];
    // Without a region a double underscore keeps the region's place empty; otherwise the variant
    // would be read as a region. "LDE_VX" gives "de__X".
    if (parts.count(u'V'))
        base += (parts.count(u'R') ? u"_" : u"__") + parts[u'V'];
    // The keyword goes into the locale only. The display names below are made from base, so
    // "LDE_KPHONEBOOK" has the locale "de@collation=phonebook" but is still shown as plain German.
    info->locale = base;
    if (parts.count(u'K'))
        info->locale += u"@collation=" + parts[u'K'].toLower();

    const std::string baseUtf8 = base.toStdString();
    // ICU shows the root locale as "Unknown language"; its collation is the language-neutral "root".
    const bool root = language == u"root";
    info->displayLanguage = root ? language : ToLowerEnglish(Display(uloc_getDisplayLanguage, baseUtf8));
    if (info->displayLanguage.empty())
        info->displayLanguage = language;
    if (parts.count(u'R'))
        info->displayCountry = ToLowerEnglish(Display(uloc_getDisplayCountry, baseUtf8));
    info->displayName = root ? TString(u"Root") : Display(uloc_getDisplayName, baseUtf8);
    // Root was named by hand above, so its region has to be added by hand too: "LROOT_RUS" becomes
    // "Root (United States)".
    if (root && parts.count(u'R'))
        info->displayName += u" (" + Display(uloc_getDisplayCountry, baseUtf8) + u")";
    if (info->displayName.empty())
        info->displayName = upper;

    const TString strength = parts.count(u'S') ? parts[u'S'] : TString(u"3");
    // The case level brings case differences back at a low strength: "LEN_S1_EO" is case-sensitive
    // yet accent-insensitive.
    const bool caseLevel = parts.count(u'E') && parts[u'E'] == u"O";
    info->caseSensitive = !(strength == u"1" || strength == u"2") || caseLevel;
    info->accentSensitive = strength != u"1";

    // Writing the defaults back makes an omitted part equal to one spelled out: "LEN" and "LEN_S3"
    // both give "LEN_S3_". The map iterates in key-letter order, so "S2_LDE" and "LDE_S2" also
    // share a key although their names differ. This must come after the last test of which parts
    // were given.
    parts[u'L'] = language.toUpper();
    parts[u'S'] = strength;
    for (const auto& [key, value] : parts) {
        info->equivalenceKey += key;
        info->equivalenceKey += value;
        info->equivalenceKey += u'_';
    }
    return info;
}

// Returns the one record for a name, or null for "unknown" and for blank names. The pointer stays
// valid for the life of the process: entries are never removed, and the unique_ptr keeps a record
// in place when the table rehashes.
const CollationInfo* Intern(const TString& name) {
    static std::mutex mutex;
    // Never freed: collations are copied freely and may outlive static destruction.
    static auto* table = new std::unordered_map<TString, std::unique_ptr<CollationInfo>>();

    TString key = name.trimmed();
    if (key.EqualsIgnoreCase(kUnknownName) || key.empty())
        return nullptr;
    const bool binary = key.EqualsIgnoreCase(kBinaryName);
    // "binary" stays lower-case while all other keys are upper-cased, so the two cannot collide.
    key = binary ? TString(kBinaryName) : key.toUpper();

    // Held while parsing as well, so two threads asking for the same new name cannot end up with
    // different records.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = table->find(key);
    if (it != table->end())
        return it->second.get();
    std::unique_ptr<CollationInfo> info;
    if (binary) {
        info = std::make_unique<CollationInfo>();
        info->kind = CollationInfo::Kind::Binary;
        info->name = kBinaryName;
        info->displayName = kBinaryName;
        info->equivalenceKey = kBinaryName;
    } else {
        info = Parse(key);
    }
    return table->emplace(key, std::move(info)).first->second.get();
}

const TString& Empty() {
    static const TString* empty = new TString();
    return *empty;
}

} // namespace

Collation::Collation(const TString& icuShortName, std::uint16_t flags)
    : m_info(Intern(icuShortName)), m_flags(flags) {}

const TString& Collation::GetName() const noexcept {
    static const TString* unknown = new TString(kUnknownName);
    return m_info ? m_info->name : *unknown;
}

const TString& Collation::GetLocale() const noexcept {
    return m_info ? m_info->locale : Empty();
}

TString Collation::GetDescription() const {
    if (!m_info)
        return kUnknownName;
    // Strength remarks apply to parsed names only: "LDE_S1" reads "German, case-insensitive,
    // accent-insensitive", while binary and name-only collations show just their name.
    TString d = m_info->displayName;
    if (m_info->kind != CollationInfo::Kind::Icu)
        return d;
    if (!m_info->caseSensitive)
        d += u", case-insensitive";
    if (!m_info->accentSensitive)
        d += u", accent-insensitive";
    return d;
}

const TString& Collation::GetDisplayLanguage() const noexcept {
    return m_info ? m_info->displayLanguage : Empty();
}

const TString& Collation::GetDisplayCountry() const noexcept {
    return m_info ? m_info->displayCountry : Empty();
}

bool Collation::IsCaseSensitive() const noexcept {
    return m_info ? m_info->caseSensitive : true;
}

bool Collation::IsBinary() const noexcept {
    return m_info && m_info->kind == CollationInfo::Kind::Binary;
}

bool Collation::IsEquivalent(const Collation& other) const noexcept {
    // Also covers two unknown collations, whose pointers are both null. Unknown against known is
    // never equivalent.
    if (m_info == other.m_info)
        return true;
    if (!m_info || !other.m_info)
        return false;
    return m_info->equivalenceKey == other.m_info->equivalenceKey;
}

const Collation& GetUnknownCollation() noexcept {
    return Collation::s_unknown;
}

// Built on first use because it needs the table, unlike the unknown collation, which is a
// compile-time constant.
const Collation& GetBinaryCollation() {
    static const Collation binary(kBinaryName, 0);
    return binary;
}
