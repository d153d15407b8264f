#pragma once
// Numbered feature flags, all off by default. The option "FeatureFlags" (see Options.h), a list like
// "+119,-88" (a bare number means on), is applied when the flags are first used; tests set flags
// directly and restore them with FeatureFlagsScope (testing/).

#include "platform/zyncore/TString.h"

#include <mutex>
#include <set>

class FeatureFlags {
public:
    static FeatureFlags& Get();

    bool IsOn(int id) const;
    void Set(int id, bool on);
    // Applies "+119,-88" (blanks allowed); items that are not [+|-]number are skipped and logged at
    // severity 3. False when any item was skipped.
    bool ApplyOptionString(const TString& text);
    // All off, then the "FeatureFlags" option applied again.
    void Reload();

    std::set<int> GetOnFlags() const;
    void SetOnFlags(std::set<int> flags);

private:
    FeatureFlags() = default;
    mutable std::mutex m_mutex;
    std::set<int> m_on;
};
