/*
 * Turns ODBC connect strings into key and value pairs and back, and filters them on the way. Split
 * and Join are the two ends: text is split, pairs are dropped or moved to attribute maps, and the
 * remainder is joined again with fresh quoting. Working on pairs rather than on raw text means
 * that a ';' inside a value cannot turn into a new keyword when the text is rebuilt. The functions
 * keep no state between calls.
 */
#include "platform/zynmixins/ODBCConnectString.h"

#include "platform/zyncore/Log.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "platform/zynmixins/ODBCDrivers.h"

#include <algorithm>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

TString Trimmed(std::u16string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return TString(s.substr(b, e - b));
}

// The value must not be empty, because its first and last characters are read at once;
// FormatKeyValuePair returns earlier for an empty one.
bool NeedsBraces(const TString& value, const TString& special) {
    if (IsBlank(value[0]) || IsBlank(value[value.size() - 1]))
        return true;
    for (char16_t c : value.str()) {
        if (c == u';' || c == u'{' || c == u'}' || c == u'=' || special.Find(c) >= 0)
            return true;
        // A control character could end the text early in a driver that reads it as C text.
        if (c < 0x20)
            return true;
    }
    return false;
}

// Accepts "{name}" only if no brace or control character lies between the outer braces, so the
// text can be copied unchanged without closing early.
bool IsSimpleBracedName(const TString& value) {
    if (value.size() < 2 || value[0] != u'{' || value[value.size() - 1] != u'}')
        return false;
    for (std::size_t i = 1; i + 1 < value.size(); ++i)
        if (value[i] == u'{' || value[i] == u'}' || value[i] < 0x20)
            return false;
    return true;
}

// An exact match wins over one that differs in case. The result points at the key stored in the
// map, so it holds only while that entry exists; callers use it to write under the map's own
// spelling.
const TString* FindKey(const ODBCConnectString::AttributeMap& map, const TString& key, bool ignoreCase) {
    auto exact = map.find(key);
    if (exact != map.end())
        return &exact->first;
    if (ignoreCase)
        for (const auto& [k, v] : map)
            if (k.EqualsIgnoreCase(key))
                return &k;
    return nullptr;
}

} // namespace

TString ODBCConnectString::FormatKeyValuePair(const TString& key, const TString& value,
                                              const TString& special, bool alwaysBrace) {
    TString out = key;
    out += ODBCConnectStringConstants::SEP_EQ;
    if (value.empty())
        return out;
    // Builders pass the driver as "{name}", a name from the installed list: keep that form as it is.
    if (key.EqualsIgnoreCase(ODBCConnectStringConstants::KEY_DRIVER) && IsSimpleBracedName(value)) {
        out += value;
        return out;
    }
    // quote every value that could end the pair or open a new one: a ';' must not add a keyword
    if (alwaysBrace || NeedsBraces(value, special)) {
        out += u'{';
        // Doubling keeps an inner brace from closing the value: a;b}c is written as {a;b}}c}, and
        // Split reads it back as a;b}c.
        out += value.replaced(u"}", u"}}");
        out += u'}';
    } else {
        out += value;
    }
    return out;
}

// Makes one pass, one segment per round. "A=1;;B={x;y}}z} junk;C" gives A with "1", B with "x;y}z"
// and C with an empty value.
std::vector<ODBCConnectString::KeyValue> ODBCConnectString::Split(const TString& text) {
    std::vector<KeyValue> pairs;
    const std::u16string& s = text.str();
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const std::size_t keyStart = i;
        while (i < n && s[i] != u'=' && s[i] != u';')
            ++i;
        TString key = Trimmed(std::u16string_view(s).substr(keyStart, i - keyStart));
        TString value;
        if (i < n && s[i] == u'=') {
            ++i;
            // Looks ahead with j so that blanks before an opening brace are skipped, while a value
            // without braces still starts at i and keeps its leading blanks.
            std::size_t j = i;
            while (j < n && IsBlank(s[j]))
                ++j;
            if (j < n && s[j] == u'{') {
                i = j + 1;
                std::u16string v;
                while (i < n) {
                    if (s[i] == u'}') {
                        // This test must come before the closing case: two braces in a row stand
                        // for one character of the value, a single one ends it.
                        if (i + 1 < n && s[i + 1] == u'}') {
                            v += u'}';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    v += s[i++];
                }
                value = TString(std::move(v));
                // anything between the closing brace and the next ';' is not part of the value
                while (i < n && s[i] != u';')
                    ++i;
            } else {
                const std::size_t valueStart = i;
                while (i < n && s[i] != u';')
                    ++i;
                value = TString(std::u16string_view(s).substr(valueStart, i - valueStart));
            }
        }
        if (i < n && s[i] == u';')
            ++i;
        // A value without a key, as in "=x", is kept here; IsRefusedKey later refuses it for its
        // empty key.
        if (!key.empty() || !value.empty())
            pairs.push_back({std::move(key), std::move(value)});
    }
    return pairs;
}

TString ODBCConnectString::Join(const std::vector<KeyValue>& pairs) {
    TString out;
    for (const KeyValue& p : pairs) {
        if (!out.empty())
            out += ODBCConnectStringConstants::SEP_PARAM;
        out += FormatKeyValuePair(p.key, p.value, ODBCConnectStringConstants::SPECIAL_CHARS, false);
    }
    return out;
}

bool ODBCConnectString::IsRefusedKey(const KeyValue& pair, const std::set<TString>& installedDrivers) {
    const TString& key = pair.key;
    if (key.EqualsIgnoreCase(ODBCConnectStringConstants::KEY_DSN) ||
        key.EqualsIgnoreCase(ODBCConnectStringConstants::KEY_FILEDSN) ||
        key.EqualsIgnoreCase(ODBCConnectStringConstants::KEY_SAVEFILE))
        return true;
    // A key the driver manager cannot read as one name: never pass it on.
    if (key.empty() || key.Find(u'{') >= 0 || key.Find(u'}') >= 0)
        return true;
    // The braces come off first because the installed names are compared without them. An empty
    // DRIVER value is looked up like any other.
    if (key.EqualsIgnoreCase(ODBCConnectStringConstants::KEY_DRIVER))
        return installedDrivers.count(ODBCDrivers::StripBraces(pair.value)) == 0;
    return false;
}

std::vector<ODBCConnectString::KeyValue>
ODBCConnectString::DropRefusedKeys(const std::vector<KeyValue>& pairs,
                                   const std::set<TString>& installedDrivers) {
    std::vector<KeyValue> kept;
    kept.reserve(pairs.size());
    for (const KeyValue& p : pairs) {
        if (IsRefusedKey(p, installedDrivers)) {
            // the name only: the value may be a path or a secret
            const bool printable = !p.key.empty() && p.key.Find(u'{') < 0 && p.key.Find(u'}') < 0;
            LogMessage(3, TString(u"ODBC connect string: refused the key ") +
                              (printable ? TString(u"\"") + p.key + u"\"" : TString(u"(malformed)")));
            continue;
        }
        kept.push_back(p);
    }
    return kept;
}

// Filters first, so a refused key can never reach overrides. With SERVER=a in overrides, the
// extras "server=b;X=1" change that entry to b and return "X=1". If a key occurs twice, the last
// value wins.
TString ODBCConnectString::ProcessConnectionExtras(const AttributeMap& /*attrs*/, AttributeMap& overrides,
                                                   std::vector<TString>& kept, const TString& extras,
                                                   const std::set<TString>& installedDrivers) {
    std::vector<KeyValue> rest;
    for (KeyValue& p : DropRefusedKeys(Split(extras), installedDrivers)) {
        if (const TString* existing = FindKey(overrides, p.key, true)) {
            overrides[*existing] = p.value;
            continue;
        }
        rest.push_back(std::move(p));
    }
    const TString extrasAttr = ODBCConstants::attrODBCConnectStringExtras;
    // The name is added once, even when no pair is left and the returned text is empty.
    if (std::find(kept.begin(), kept.end(), extrasAttr) == kept.end())
        kept.push_back(extrasAttr);
    return Join(rest);
}

// Only the keys of known matter, not its values. Nothing is refused here: a DSN pair that known
// does not list ends up in the extras text, where ProcessConnectionExtras would drop it.
ODBCConnectString::AttributeMap ODBCConnectString::ParseConnectString(const TString& text, bool ignoreCase,
                                                                      const AttributeMap& known) {
    AttributeMap out;
    std::vector<KeyValue> rest;
    for (KeyValue& p : Split(text)) {
        if (const TString* k = FindKey(known, p.key, ignoreCase))
            out[*k] = std::move(p.value);
        else
            rest.push_back(std::move(p));
    }
    // With no pairs left over, the extras entry is absent rather than empty.
    if (!rest.empty())
        out[ODBCConstants::attrODBCConnectStringExtras] = Join(rest);
    return out;
}
