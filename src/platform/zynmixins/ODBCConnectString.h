#pragma once
// Reading, writing and filtering ODBC connect strings. Every value is quoted so that it cannot add a
// keyword, and the keys that pick code or files (DRIVER, DSN, FILEDSN, SAVEFILE) are never taken from
// user-supplied text unless DRIVER names an installed driver.

#include "platform/zyncore/TString.h"

#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class ODBCConnectString {
public:
    using AttributeMap = std::unordered_map<TString, TString>;
    struct KeyValue {
        TString key;
        TString value;
        friend bool operator==(const KeyValue&, const KeyValue&) = default;
    };

    // "KEY=value", or "KEY={value}" with every '}' doubled when the value holds ';', '{', '}', '=', a
    // character of special, a leading or trailing blank, or when alwaysBrace is set. An empty value
    // gives "KEY=". A DRIVER value already written "{name}" (no brace inside) is kept as it is.
    static TString FormatKeyValuePair(const TString& key, const TString& value, const TString& special,
                                      bool alwaysBrace);

    // Splits a connect string into its pairs in order. Keys are trimmed; a braced value keeps its
    // content with "}}" read as '}'; empty segments are skipped; a segment without '=' is a key with
    // an empty value; an unclosed brace takes the rest of the text.
    static std::vector<KeyValue> Split(const TString& text);
    // The pairs joined by ';', each value quoted by FormatKeyValuePair with SPECIAL_CHARS.
    static TString Join(const std::vector<KeyValue>& pairs);

    // True for DSN, FILEDSN and SAVEFILE, and for DRIVER unless its value without braces is exactly a
    // name in installedDrivers. Keys compare case-insensitively.
    static bool IsRefusedKey(const KeyValue& pair, const std::set<TString>& installedDrivers);
    // Drops the refused pairs, logging each key by name (never its value) at severity 3.
    static std::vector<KeyValue> DropRefusedKeys(const std::vector<KeyValue>& pairs,
                                                 const std::set<TString>& installedDrivers);

    // The extras of a connection: refused keys dropped; a key present in overrides (case-insensitive)
    // replaces that entry's value and leaves the text; the extras attribute name is appended to kept.
    // Returns the remaining pairs, re-quoted.
    static TString ProcessConnectionExtras(const AttributeMap& attrs, AttributeMap& overrides,
                                           std::vector<TString>& kept, const TString& extras,
                                           const std::set<TString>& installedDrivers);

    // Keys of known (compared case-insensitively when ignoreCase) become entries under the known
    // spelling; the other pairs are re-joined under the extras attribute.
    static AttributeMap ParseConnectString(const TString& text, bool ignoreCase, const AttributeMap& known);
};
