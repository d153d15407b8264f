#pragma once
// The running program and its companion: where they are, whether the process is elevated, starting the
// companion and ending the own process.

#include "platform/zyncore/TString.h"

#include <filesystem>

namespace DataSync {

// The long-running sync client that the installation starts at log-on, beside the command program.
inline constexpr char16_t kSyncClientProgramFileName[] = u"ZynOnlineSyncClient.exe";

// The full path of the running program; a failure raises ProcessException with the system's text.
std::filesystem::path GetProgramFilePath();
std::filesystem::path GetProgramDirectory();
// GetProgramDirectory followed by kSyncClientProgramFileName.
std::filesystem::path GetSyncClientProgramPath();

bool IsProcessElevated();
// Not elevated raises category 0, message 56 through the exception factory.
void VerifyElevated();

// Starts the program detached; a failure raises ProcessException with the result code and the cause.
void StartProcess(const std::filesystem::path& path);

// Ends the own process at once with exit code 9.
bool TerminateCurrentProcess();

TString PathToTString(const std::filesystem::path& path);

} // namespace DataSync
