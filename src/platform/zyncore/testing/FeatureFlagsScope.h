#pragma once
// Test seam: saves the feature flags and restores them when it goes out of scope.

#include "platform/zyncore/FeatureFlags.h"

class FeatureFlagsScope {
public:
    FeatureFlagsScope() : m_saved(FeatureFlags::Get().GetOnFlags()) {}
    ~FeatureFlagsScope() { FeatureFlags::Get().SetOnFlags(m_saved); }
    FeatureFlagsScope(const FeatureFlagsScope&) = delete;
    FeatureFlagsScope& operator=(const FeatureFlagsScope&) = delete;

    FeatureFlagsScope& Set(int id, bool on) {
        FeatureFlags::Get().Set(id, on);
        return *this;
    }

private:
    std::set<int> m_saved;
};
