#pragma once
// One open registry key; the keys opened or created below it are new keys of their own. Every failing
// call raises RegistryException with the system's text for its cause.

#include "platform/os/Registry.h"
#include "platform/zyncore/TString.h"

#include <memory>
#include <vector>

namespace DataSync {

class RegistryKey {
public:
    // Over a root (os::HKEY_LOCAL_MACHINE, os::HKEY_CURRENT_USER) or a key opened for it.
    explicit RegistryKey(os::HKEY key);
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    // A failure to close is logged at severity 3.
    virtual ~RegistryKey();

    // False when there is no such subkey.
    bool HasSubKey(const TString& name) const;
    std::shared_ptr<RegistryKey> OpenSubKey(const TString& name) const;
    // Creates the missing keys of the path too.
    std::shared_ptr<RegistryKey> CreateSubKey(const TString& name) const;
    // False when there was no such subkey.
    bool DeleteSubKey(const TString& name) const;
    std::shared_ptr<std::vector<TString>> GetSubKeyNames() const;

    // True unless the value is known not to exist; never raises.
    bool HasValue(const TString& name) const;
    // A value that holds no text raises with "The value of the registry key is not string.".
    TString GetStringValue(const TString& name) const;
    void SetStringValue(const TString& name, const TString& text) const;
    // False when there was no such value.
    bool DeleteValue(const TString& name) const;

private:
    os::HKEY m_key;
};

} // namespace DataSync
