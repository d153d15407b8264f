#pragma once
// Test seam: saves the whole AppConfig and restores it when it goes out of scope, so a test can set
// test mode, edition, folders or proxy credentials without leaking them into the next test.

#include "platform/zyncore/AppConfig.h"

class AppConfigScope {
public:
    AppConfigScope() : m_saved(AppConfig::GetInstance().SaveState()) {}
    ~AppConfigScope() {
        AppConfig::GetInstance().RestoreState(m_saved);
        WipeTString(m_saved.proxyPassword);
    }
    AppConfigScope(const AppConfigScope&) = delete;
    AppConfigScope& operator=(const AppConfigScope&) = delete;

    AppConfig& operator*() const { return AppConfig::GetInstance(); }
    AppConfig* operator->() const { return &AppConfig::GetInstance(); }

private:
    AppConfig::State m_saved;
};
