/*
 * Wraps the os registry calls and turns their status codes into results or exceptions. A missing
 * key or value is an ordinary false for the tests and deletions, but an error when opening a key
 * or reading a value. Handles that are opened or created go straight into a new RegistryKey, whose
 * destructor closes them.
 */
#include "datasync/client/RegistryKey.h"

#include "datasync/client/LastErrorText.h"
#include "datasync/client/RegistryException.h"
#include "datasync/startup/Logger.h"

namespace DataSync {
namespace {

// Read right after the failing call, whose status is the thread's last error.
[[noreturn]] void ThrowLastError() {
    throw RegistryException(GetLastErrorText());
}

// False for a key or value that does not exist; any other failure raises.
bool Found(int status) {
    if (status == os::kErrorFileNotFound)
        return false;
    if (status != 0)
        ThrowLastError();
    return true;
}

} // namespace

RegistryKey::RegistryKey(os::HKEY key) : m_key(key) {}

RegistryKey::~RegistryKey() {
    // A failed close is logged and not raised, because an exception leaving a destructor ends the
    // program.
    if (m_key && os::RegCloseKey(m_key) != 0)
        LogWarningMessage(GetLastErrorText());
}

bool RegistryKey::HasSubKey(const TString& name) const {
    os::HKEY key = nullptr;
    if (!Found(os::RegOpenKey(m_key, name, &key)))
        return false;
    // Exists for its destructor, which closes the handle opened for the test.
    RegistryKey closed(key);
    return true;
}

std::shared_ptr<RegistryKey> RegistryKey::OpenSubKey(const TString& name) const {
    os::HKEY key = nullptr;
    if (os::RegOpenKey(m_key, name, &key) != 0)
        ThrowLastError();
    return std::make_shared<RegistryKey>(key);
}

std::shared_ptr<RegistryKey> RegistryKey::CreateSubKey(const TString& name) const {
    os::HKEY key = nullptr;
    if (os::RegCreateKey(m_key, name, &key) != 0)
        ThrowLastError();
    return std::make_shared<RegistryKey>(key);
}

bool RegistryKey::DeleteSubKey(const TString& name) const {
    return Found(os::RegDeleteKey(m_key, name));
}

std::shared_ptr<std::vector<TString>> RegistryKey::GetSubKeyNames() const {
    auto names = std::make_shared<std::vector<TString>>();
    if (os::RegEnumKeys(m_key, *names) != 0)
        ThrowLastError();
    return names;
}

bool RegistryKey::HasValue(const TString& name) const {
    // Any other status, such as a refused access, counts as present, so a true answer does not
    // promise that GetStringValue will succeed.
    return os::RegHasValue(m_key, name) != os::kErrorFileNotFound;
}

TString RegistryKey::GetStringValue(const TString& name) const {
    TString text;
    const int status = os::RegQueryString(m_key, name, text);
    // Tested ahead of the general case so that a value of another type gets this fixed text
    // instead of the system's.
    if (status == os::kErrorUnsupportedType)
        throw RegistryException(u"The value of the registry key is not string.");
    if (status != 0)
        ThrowLastError();
    return text;
}

void RegistryKey::SetStringValue(const TString& name, const TString& text) const {
    if (os::RegSetString(m_key, name, text) != 0)
        ThrowLastError();
}

bool RegistryKey::DeleteValue(const TString& name) const {
    return Found(os::RegDeleteValue(m_key, name));
}

} // namespace DataSync
