#pragma once
// Run-time options of the platform, by name: the environment variable ZYN_OPTION_<name> wins, else
// the line "<name>=<value>" of $XDG_CONFIG_HOME/ZynOnlineSyncClient/platform.ini (names without
// regard to case; "[section]" lines and lines starting with ';' or '#' are ignored). Read at each
// use, so a changed file or variable takes effect at once.

#include "platform/zyncore/TPath.h"
#include "platform/zyncore/TString.h"

#include <optional>

// $XDG_CONFIG_HOME (else ~/.config) /ZynOnlineSyncClient/platform.ini
TPath GetPlatformOptionsFile();
// The option's text, trimmed; nullopt when set nowhere.
std::optional<TString> GetOptionText(const TString& name);

// An integer option; a value that is not an integer is logged at severity 3 and the default used.
class OptionInt {
public:
    OptionInt(const TString& name, int defaultValue) : m_name(name), m_default(defaultValue) {}
    int Get() const;
    operator int() const { return Get(); }

private:
    TString m_name;
    int m_default;
};

// An on/off option: 1, true, yes, on / 0, false, no, off (any case); other text gives the default.
class OptionSwitch {
public:
    explicit OptionSwitch(const TString& name, bool defaultValue = false)
        : m_name(name), m_default(defaultValue) {}
    bool Get() const;
    bool IsOn() const { return Get(); }
    operator bool() const { return Get(); }

private:
    TString m_name;
    bool m_default;
};

namespace veltara::appoptions {
// Temporary tables on the data server (options of the same names, off by default).
bool DataserverTempTablesEnabled();
bool DataserverTempTablesAPIEnabled();
} // namespace veltara::appoptions
