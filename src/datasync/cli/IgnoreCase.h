#pragma once
// Case-insensitive comparison of command and parameter names: the simple upper-case mapping of each
// character, so "REFRESHDATASOURCE" and "--FULL" find "refreshDataSource" and "--full".

#include "platform/zyncore/TString.h"

namespace DataSync {

inline bool EqualsIgnoreCase(const TString& a, const TString& b) {
    return a.size() == b.size() && a.compare(b, TString::CaseInsensitive) == 0;
}

// Key order of the command map: upper-cased characters, a prefix sorting first.
struct LessIgnoreCase {
    bool operator()(const TString& a, const TString& b) const {
        return a.compare(b, TString::CaseInsensitive) < 0;
    }
};

} // namespace DataSync
