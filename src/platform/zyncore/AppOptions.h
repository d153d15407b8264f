#pragma once
// The application's named options (from its command line or start-up), looked up without regard to
// case: "Root" and "root" are one option.

#include "platform/zyncore/TString.h"

#include <map>

class AppOptions {
public:
    using Map = std::map<TString, TString, TStringLessNoCase>;

    AppOptions() = default;
    explicit AppOptions(Map options) : m_options(std::move(options)) {}

    // Empty when the option is absent.
    TString GetOptionValue(const TString& name) const;
    bool HasOption(const TString& name) const { return m_options.count(name) != 0; }
    void SetOptionValue(const TString& name, const TString& value) { m_options[name] = value; }
    const Map& GetOptions() const { return m_options; }

private:
    Map m_options;
};
