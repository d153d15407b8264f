#pragma once
// The registry of the program: keys and string values kept in INI files through QSettings, one file per
// root, and the current user's Run key as a view over the XDG autostart entries.
//
// Roots: HKEY_LOCAL_MACHINE is /var/lib/ZynOnlineSyncClient/registry/local-machine.ini, HKEY_CURRENT_USER
// $XDG_CONFIG_HOME (else ~/.config) /ZynOnlineSyncClient/registry/current-user.ini; the environment
// variables ZYN_REGISTRY_LOCAL_MACHINE and ZYN_REGISTRY_CURRENT_USER name other files. Key paths are
// separated by backslashes; key and value names are matched without regard to letter case, and keep
// the case they were created with. A key created without values is kept through a hidden entry.
//
// HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Run exists when the autostart folder
// ($XDG_CONFIG_HOME/autostart) does; each of its values is one .desktop entry there whose Exec starts
// the value's text as one quoted program path. The key has no subkeys and cannot be deleted.
//
// Every call returns a status (0, kErrorFileNotFound, or the errno value of the cause) and sets the
// thread's last error (errno) to it, so the system's text for errno describes the last failure.

#include "platform/zyncore/TString.h"

#include <cerrno>
#include <filesystem>
#include <vector>

namespace os {

struct RegistryKeyObject;
// An open key; the predefined roots need no closing.
using HKEY = RegistryKeyObject*;

extern HKEY const HKEY_LOCAL_MACHINE;
extern HKEY const HKEY_CURRENT_USER;

constexpr int kErrorSuccess = 0;
// The key or value does not exist (also: an open key deleted since).
constexpr int kErrorFileNotFound = ENOENT;
// The value exists but holds something other than text.
constexpr int kErrorUnsupportedType = ENOMSG;
// Deleting a key that still has subkeys.
constexpr int kErrorKeyHasSubKeys = ENOTEMPTY;

// The current user's Run key, as the registry names it.
inline constexpr char16_t kRunKeyPath[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

std::filesystem::path GetLocalMachineRegistryPath();
std::filesystem::path GetCurrentUserRegistryPath();
std::filesystem::path GetAutoStartFolder();

// An empty subKey opens the key itself again.
int RegOpenKey(HKEY key, const TString& subKey, HKEY* result);
// Opens the key, creating it and its missing parents first.
int RegCreateKey(HKEY key, const TString& subKey, HKEY* result);
// Deletes a key without subkeys, its values with it.
int RegDeleteKey(HKEY key, const TString& subKey);
// The names of the direct subkeys, in the registry's order.
int RegEnumKeys(HKEY key, std::vector<TString>& names);
int RegQueryString(HKEY key, const TString& valueName, TString& value);
int RegSetString(HKEY key, const TString& valueName, const TString& value);
int RegDeleteValue(HKEY key, const TString& valueName);
// 0 when the value exists, kErrorFileNotFound when not.
int RegHasValue(HKEY key, const TString& valueName);
int RegCloseKey(HKEY key);

} // namespace os
