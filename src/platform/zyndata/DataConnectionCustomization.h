#pragma once
// A connection's customizations: capability keys (DataSourceCapabilityNames) and attribute names
// mapped to the value the user chose. Kept flattened in one connection attribute as
// "key=value;key=value", a value holding ';', '=', '{' or '}' braced with '}' doubled.

#include "platform/zyncore/TString.h"

#include <map>

class DataConnectionCustomization {
public:
    using Map = std::map<TString, TString>;

    // Unreadable pieces (no '=', an unclosed brace) are dropped, never half-read.
    static Map UnflattenCustomizations(const TString& flattened);
    static TString FlattenCustomizations(const Map& customizations);
    static void SetCustomization(Map& customizations, const TString& key, const TString& value) {
        customizations[key] = value;
    }
};
