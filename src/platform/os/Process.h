#pragma once
// The running process: its program file, whether it runs elevated, starting another program detached
// from it, and ending it at once.

#include "platform/zyncore/TString.h"

#include <cerrno>
#include <cstdint>

namespace os {

// The last error of a GetModuleFileName whose buffer was too small.
constexpr int kErrorInsufficientBuffer = ERANGE;

// The program's full path into buffer (size characters, terminating zero included), with the
// conventions of the Windows call: the result is the length without the zero, and the last error 0.
// A path that does not fit is cut to size - 1 characters and zero-terminated, the result is size and
// the last error kErrorInsufficientBuffer. On failure 0 and the cause as the last error.
std::uint32_t GetModuleFileName(char16_t* buffer, std::uint32_t size);

// Whether the effective user is root; ZYN_TEST_ELEVATED=0 or 1 decides instead when set.
bool IsProcessElevated();

// Results of ShellExecuteOpen: above 32 is success; the others name the kind of failure.
constexpr int kShellExecuteSucceeded = 33;
constexpr int kShellExecuteFileNotFound = 2;
constexpr int kShellExecuteAccessDenied = 5;
constexpr int kShellExecuteOutOfMemory = 8;
constexpr int kShellExecuteNoAssociation = 31;

// Starts the program at path in a session of its own with no arguments, its standard streams on
// /dev/null and no other inherited descriptor, and does not wait for it. On failure the last error
// holds the cause.
int ShellExecuteOpen(const TString& path);

// Run by TerminateCurrentProcess before the process ends (the console keyboard restores the terminal).
void SetBeforeTerminateHook(void (*hook)());

// Ends the process at once with the exit code: nothing is stopped or flushed. Never returns; the
// result type is the Windows call's.
bool TerminateCurrentProcess(int exitCode);

} // namespace os
