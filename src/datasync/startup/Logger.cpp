/*
 * Opens the platform log at a path fixed when the Logger is built, and offers free functions that
 * pass texts on to LogMessage with a set severity. Start prepares the folder, then the file, then
 * the level; Stop closes the file.
 */
#include "datasync/startup/Logger.h"

#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/Log.h"

namespace DataSync {

namespace {
constexpr char kClientLogFolder[] = "ZynOnlineSyncClient";
}

// Reads the default log folder now, so a change of that setting after construction does not move
// the file.
Logger::Logger(const TString& logFileName, int logLevel)
    : logFilePath(std::filesystem::path(AppConfig::GetInstance().LogGetDefaultDir().toUtf8()) /
                  kClientLogFolder / logFileName.toUtf8()),
      level(logLevel) {}

void Logger::Start() {
    // Comes before Open so that the folder exists; 10 and 64 select the exception for an empty
    // path.
    CreateDirectoryWithAncestors(logFilePath.parent_path(), 10, 64);
    LogImpl::Get().Open(logFilePath);
    LogImpl::Get().SetLevel(level);
}

void Logger::Stop() {
    LogImpl::Get().Close();
}

void LogDebugMessage(const TString& text) {
    LogMessage(1, text);
}

void LogInfoMessage(const TString& text) {
    LogMessage(2, text);
}

void LogWarningMessage(const TString& text) {
    LogMessage(3, text);
}

void LogErrorMessage(const TString& text) {
    LogMessage(4, text);
}

void LogMessageWithSeverity(int severity, const TString& text) {
    if (severity >= 1 && severity <= 5)
        LogMessage(severity, text);
}

// Climbs by recursion to the nearest existing ancestor and creates folders on the way back: with
// only /a present, /a/b/c makes /a/b, then /a/b/c.
void CreateDirectoryWithAncestors(const std::filesystem::path& folder, int category, int messageId) {
    if (folder.empty())
        throw DataSyncExceptionFactory::Instance().CreateException(category, messageId);
    std::error_code ec;
    const auto status = std::filesystem::status(folder, ec);
    // A failed status query counts as missing too, so create_directory gets to report the actual
    // error.
    if (!ec && status.type() != std::filesystem::file_type::not_found)
        return;
    CreateDirectoryWithAncestors(folder.parent_path(), category, messageId);
    std::filesystem::create_directory(folder);
}

} // namespace DataSync
