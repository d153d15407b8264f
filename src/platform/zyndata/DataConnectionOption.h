#pragma once
// Process-wide Boolean switches that belong to single connectors (whether an installed driver supports
// a feature, whether a client library may be loaded through the search path, ...): each a named pair
// of an optional setter and an optional getter, kept in sDataConnectionOptions. Options are registered
// at start-up, before other threads exist, and only read afterwards.

#include "platform/zyncore/TString.h"
#include "platform/zyndata/Registry.h"

#include <vector>

class DataConnectionOption {
public:
    using Setter = void (*)(bool value);
    using Getter = bool (*)();

    DataConnectionOption() = default;
    DataConnectionOption(Setter setter, Getter getter) : m_setter(setter), m_getter(getter) {}

    Setter GetSetter() const { return m_setter; }
    Getter GetGetter() const { return m_getter; }

    // The value of the named option: its getter's answer; false for an unknown option or one without
    // a getter.
    static bool Get(const TString& name);
    // Stores through the option's setter; false when the option is unknown or has no setter.
    static bool Set(const TString& name, bool value);
    // The registered names, in the registry's order.
    static std::vector<TString> GetNames();

private:
    Setter m_setter = nullptr;
    Getter m_getter = nullptr;
};

// Storing under an existing name replaces the earlier option.
inline Registry<DataConnectionOption> sDataConnectionOptions;

inline bool DataConnectionOption::Get(const TString& name) {
    const DataConnectionOption* option = sDataConnectionOptions.Find(name);
    return option && option->m_getter ? option->m_getter() : false;
}

inline bool DataConnectionOption::Set(const TString& name, bool value) {
    const DataConnectionOption* option = sDataConnectionOptions.Find(name);
    if (!option || !option->m_setter)
        return false;
    option->m_setter(value);
    return true;
}

inline std::vector<TString> DataConnectionOption::GetNames() {
    std::vector<TString> names;
    names.reserve(sDataConnectionOptions.size());
    for (const auto& entry : sDataConnectionOptions)
        names.push_back(entry.first);
    return names;
}
