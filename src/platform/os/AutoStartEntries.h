#pragma once
// The XDG autostart entries behind the current user's Run key: one .desktop file per value, its Exec
// starting the value's text as one quoted program path.

#include "platform/zyncore/TString.h"

#include <filesystem>
#include <optional>
#include <string>

namespace os {

// The entry file of a value in the autostart folder. The name is lower-cased (value names ignore letter
// case), blanks become '-', and every other character outside [a-z0-9._] is written as %XX of its
// UTF-8 bytes, so two different names never share a file.
std::filesystem::path AutoStartEntryPath(const std::filesystem::path& folder, const TString& valueName);

// The whole .desktop file: Type=Application, Name= the value name, Exec= the command quoted as one
// argument (desktop-entry quoting and escaping, '%' doubled).
std::string FormatAutoStartEntry(const TString& valueName, const TString& command);

// The command of an entry: the unquoted program path when Exec is one quoted argument, otherwise the
// Exec text as it stands. Empty when the entry has no Exec.
TString ParseAutoStartEntryCommand(const std::string& content);

} // namespace os
