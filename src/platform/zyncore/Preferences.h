#pragma once
// The user preferences of a session, by name. A preference set here wins; otherwise the platform
// option of the same name (ZYN_OPTION_<name> or platform.ini), otherwise the caller's default.

#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntObject.h"

#include <map>
#include <mutex>

class Preferences : public RefCntObject {
public:
    // Read-only preferences refuse SetInt with a logic exception.
    explicit Preferences(bool readOnly);
    ~Preferences() override;

    int GetInt(const TString& name, int defaultValue) const;
    void SetInt(const TString& name, int value);

private:
    bool m_readOnly;
    mutable std::mutex m_mutex;
    std::map<TString, int> m_values;
};
