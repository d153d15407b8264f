#pragma once
// The platform's settings store: text values by numbered group and name, kept across runs in the
// INI file $XDG_CONFIG_HOME/ZynOnlineSyncClient/settings.ini (else ~/.config/...), section "Group<n>".

#include "platform/zyncore/TString.h"

class TSettings {
public:
    // The groups the program uses.
    static constexpr int kGroupRepository = 5;          // "Repository": the user repository folder
    static constexpr int kGroupRepositoryLanguage = 23; // "RepositoryLanguage": an ISO language text

    static TString GetStringValue(int group, const TString& name, const TString& defaultValue = TString());
    static void SetStringValue(int group, const TString& name, const TString& value);
};
