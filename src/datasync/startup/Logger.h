#pragma once
// The start-up component that opens the sync client's log file in its own log folder and sets the
// log level, and one logging call per severity for the rest of the client.

#include "datasync/startup/IStartable.h"
#include "platform/zyncore/TString.h"

#include <filesystem>

namespace DataSync {

class Logger : public IStartable {
public:
    // The file lies in the folder "ZynOnlineSyncClient" of the platform's default log folder.
    Logger(const TString& logFileName, int logLevel);

    // Creates the log folder and its missing ancestors, opens the file and sets the level.
    void Start() override;
    void Stop() override;

    const std::filesystem::path& GetLogFilePath() const { return logFilePath; }
    int GetLevel() const { return level; }

private:
    std::filesystem::path logFilePath;
    int level;
};

void LogDebugMessage(const TString& text);
void LogInfoMessage(const TString& text);
void LogWarningMessage(const TString& text);
void LogErrorMessage(const TString& text);
// Severities 1 to 5; any other value logs nothing.
void LogMessageWithSeverity(int severity, const TString& text);

// Creates a folder and its missing ancestors, top-most first. Anything existing under the name (a
// folder or not) counts as present. An empty path raises the client exception (category, messageId);
// a refusal of the file system raises its own error.
void CreateDirectoryWithAncestors(const std::filesystem::path& folder, int category, int messageId);

} // namespace DataSync
