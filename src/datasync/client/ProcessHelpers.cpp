/*
 * Locates the running program, derives the companion's path from it and wraps the process calls of
 * the platform layer. The paths build on each other: program file, then its folder, then the
 * companion's name in that folder. The working directory plays no part, so the result does not
 * depend on where the program was started.
 */
#include "datasync/client/ProcessHelpers.h"

#include "datasync/client/LastErrorText.h"
#include "datasync/client/ProcessException.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/os/Process.h"

#include <vector>

namespace fs = std::filesystem;

namespace DataSync {
namespace {

constexpr std::uint32_t kFirstBufferSize = 1024;
constexpr std::uint32_t kLargestBufferSize = 32768;
constexpr int kMessageNotElevated = 56;
constexpr int kStoppedByAnotherProcess = 9;

fs::path TStringToPath(const TString& text) {
    return fs::path(text.toUtf8());
}

} // namespace

TString PathToTString(const fs::path& path) {
    return TString::fromUtf8(path.string());
}

fs::path GetProgramFilePath() {
    std::vector<char16_t> buffer;
    // Doubles the buffer from 1024 to 32768 characters, six attempts at most.
    for (std::uint32_t size = kFirstBufferSize; size <= kLargestBufferSize; size *= 2) {
        buffer.assign(size, u'\0');
        const std::uint32_t length = os::GetModuleFileName(buffer.data(), size);
        if (length == 0)
            throw ProcessException(GetLastErrorText());
        // A non-zero length does not prove that the path fitted; the insufficient-buffer code
        // sends the loop on to the next size.
        if (errno != os::kErrorInsufficientBuffer)
            return TStringToPath(TString(buffer.data(), length));
    }
    throw ProcessException(GetLastErrorText());
}

fs::path GetProgramDirectory() {
    return GetProgramFilePath().parent_path();
}

fs::path GetSyncClientProgramPath() {
    return GetProgramDirectory() / TStringToPath(kSyncClientProgramFileName);
}

bool IsProcessElevated() {
    return os::IsProcessElevated();
}

void VerifyElevated() {
    if (!IsProcessElevated())
        throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageNotElevated);
}

void StartProcess(const fs::path& path) {
    const int result = os::ShellExecuteOpen(PathToTString(path));
    // By the ShellExecute convention, results up to 32 are error codes.
    if (result > 32)
        return;
    // Read before the message is built, so that later calls cannot change the last error.
    const TString cause = GetLastErrorText();
    throw ProcessException(u"ShellExecute() failed with error code: " + TString::number(result) +
                           u", error message: " + cause);
}

bool TerminateCurrentProcess() {
    return os::TerminateCurrentProcess(kStoppedByAnotherProcess);
}

} // namespace DataSync
