/*
 * Converts a customization map to and from one flat string. Writing braces the values that would
 * confuse the reader, and reading scans left to right, one piece per loop turn, dropping pieces it
 * cannot parse.
 */
#include "platform/zyndata/DataConnectionCustomization.h"

namespace {
bool NeedsBraces(const TString& value) {
    for (char16_t c : value.str())
        if (c == u';' || c == u'=' || c == u'{' || c == u'}')
            return true;
    return !value.empty() && (TString::isSpace(value[0]) || TString::isSpace(value[value.size() - 1]));
}
} // namespace

DataConnectionCustomization::Map
DataConnectionCustomization::UnflattenCustomizations(const TString& flattened) {
    Map out;
    const std::u16string& s = flattened.str();
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t eq = s.find(u'=', i);
        const std::size_t semi = s.find(u';', i);
        // No '=' before the next ';' means this piece has no value. For "k;a=1" the scan skips to
        // "a=1"; otherwise the key would become "k;a".
        if (eq == std::u16string::npos || (semi != std::u16string::npos && semi < eq)) {
            if (semi == std::u16string::npos)
                break;
            i = semi + 1;
            continue;
        }
        const TString key = TString(s.substr(i, eq - i)).trimmed();
        std::size_t j = eq + 1;
        TString value;
        bool complete = true;
        if (j < s.size() && s[j] == u'{') {
            complete = false;
            for (++j; j < s.size(); ++j) {
                if (s[j] == u'}') {
                    // A doubled brace is a literal one and a single brace ends the value:
                    // "a={x;}}y};b=2" gives a the value "x;}y", then continues at b.
                    if (j + 1 < s.size() && s[j + 1] == u'}') {
                        value += u'}';
                        ++j;
                        continue;
                    }
                    complete = true;
                    ++j;
                    break;
                }
                value += s[j];
            }
            // Text between the closing brace and the next ';' is ignored. With an unclosed brace j
            // is already at the end, so the outer loop stops too.
            const std::size_t next = s.find(u';', j);
            i = next == std::u16string::npos ? s.size() : next + 1;
        } else {
            const std::size_t next = s.find(u';', j);
            value = TString(s.substr(j, next == std::u16string::npos ? std::u16string::npos : next - j));
            i = next == std::u16string::npos ? s.size() : next + 1;
        }
        // When a key repeats, the last complete piece wins.
        if (complete && !key.empty())
            out[key] = value;
    }
    return out;
}

TString DataConnectionCustomization::FlattenCustomizations(const Map& customizations) {
    TString out;
    for (const auto& [key, value] : customizations) {
        if (!out.empty())
            out += u';';
        out += key;
        out += u'=';
        if (NeedsBraces(value))
            out += u"{" + value.replaced(u"}", u"}}") + u"}";
        else
            out += value;
    }
    return out;
}
