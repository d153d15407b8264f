/*
 * Checks the log file, the severity functions and the creation of missing folders. The logger test
 * writes through a real file below a temporary folder and reads it back, while the other tests
 * capture log lines in memory. CreateDirectoryWithAncestors is tried with missing folders, with
 * existing files and with paths that have no usable parent.
 */
#include "datasync/startup/Logger.h"

#include "datasync/common/DataSyncException.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace DataSync {
namespace {

namespace fs = std::filesystem;

TEST(Logger, OpensItsFileInTheClientFolderOfTheDefaultLogFolderMadeLevelByLevel) {
    TempDir dir("zynlogger");
    // Neither "state" nor "deep" exists yet, so the logger has to create every level down to its
    // own folder.
    ScopedEnv env("XDG_STATE_HOME", (dir / "state/deep").string());
    // Level 2 is that of LogInfoMessage: the progress line is written, and the debug line with
    // severity 1 is held back.
    Logger logger(u"DataSyncCommand.log", 2);
    EXPECT_EQ(logger.GetLogFilePath(),
              dir / "state/deep/Veltara/Logs/ZynOnlineSyncClient/DataSyncCommand.log");

    logger.Start();
    LogInfoMessage(u"progress line");
    LogDebugMessage(u"trace line below the level");
    // The logger is stopped before the file is read, so the content is complete when it is
    // compared.
    logger.Stop();

    std::ifstream file(logger.GetLogFilePath());
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find("progress line"), std::string::npos);
    EXPECT_EQ(content.find("trace line"), std::string::npos);
}

TEST(Logger, SeverityFunctionsAndOutOfRangeSeverities) {
    LogCapture log;
    LogDebugMessage(u"d");
    LogInfoMessage(u"i");
    LogWarningMessage(u"w");
    LogErrorMessage(u"e");
    // Severities 1 to 5 are accepted. Of the seven calls, those with 0 and 6 are dropped without
    // an error, which leaves five lines.
    LogMessageWithSeverity(5, u"f");
    LogMessageWithSeverity(0, u"zero");
    LogMessageWithSeverity(6, u"six");
    const auto lines = log.Lines();
    // Stops the test on a wrong count, since the loop below uses the same index for the array of
    // five severities.
    ASSERT_EQ(lines.size(), 5u);
    const int severities[] = {1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].severity, severities[i]);
    EXPECT_FALSE(log.Contains(u"zero"));
    EXPECT_FALSE(log.Contains(u"six"));
}

TEST(CreateDirectoryWithAncestors, MakesMissingFoldersAndLeavesWhatExists) {
    TempDir dir("zynfolders");
    // The second argument is the category that a DataSyncException will carry if the creation
    // fails, as the test with the empty path shows.
    CreateDirectoryWithAncestors(dir / "a/b/c", 10, 64);
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));

    // A regular file under the name counts as present and is left alone.
    const fs::path file = dir.WriteFile("plain", "x");
    CreateDirectoryWithAncestors(file, 10, 64);
    EXPECT_TRUE(fs::is_regular_file(file));

    // Below a regular file no folder can be made: the file system's error.
    EXPECT_THROW(CreateDirectoryWithAncestors(file / "sub", 10, 64), fs::filesystem_error);
}

TEST(CreateDirectoryWithAncestors, AnEmptyPathRaisesTheGivenMessage) {
    LogCapture log;
    try {
        // An empty path names no folder and has no parent to begin with, so the function raises
        // its own exception here and not a file system error.
        CreateDirectoryWithAncestors(fs::path(), 10, 64);
        FAIL() << "no exception";
    } catch (const DataSyncException& e) {
        EXPECT_EQ(e.GetCategory(), 10);
        EXPECT_EQ(e.GetText(),
                  TString(u"Failed to create the log directory of the Veltara Online sync client."));
    }
    // The failure is logged once as an error in addition to being thrown.
    EXPECT_EQ(log.LinesAt(4).size(), 1u);
    // A relative path runs out of parents the same way.
    EXPECT_THROW(CreateDirectoryWithAncestors(fs::path("zyn-no-such-relative-folder/x"), 9, 62),
                 DataSyncException);
}

} // namespace
} // namespace DataSync
