#pragma once
// The connection-attribute map every connection, protocol, factory and callback works on.

#include "platform/zyncore/TString.h"

#include <unordered_map>

using ConnectionAttributes = std::unordered_map<TString, TString>;

// The value of an attribute, empty when absent; never inserts.
inline TString LookupString(const ConnectionAttributes& attrs, const TString& key) {
    auto it = attrs.find(key);
    return it == attrs.end() ? TString() : it->second;
}
