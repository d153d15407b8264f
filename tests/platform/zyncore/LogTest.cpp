/*
 * Tests the shared log from two sides: the file it writes and a LogCapture that records messages
 * independently of that file. Since LogImpl::Get gives one instance for the process, each test
 * opens its own file, closes the log before reading the file back, and then removes it.
 */
#include "platform/zyncore/Log.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The process id keeps test runs going on at the same time from sharing a file.
std::filesystem::path TempLogPath(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) + ".log");
}

} // namespace

TEST(Log, HarmlessBeforeOpenAndAfterClose) {
    // The log is shared, so it is closed first in case it is already open.
    LogImpl::Get().Close();
    LogCapture capture;
    LogMessage(4, u"before open");
    const auto path = TempLogPath("zynlog-a");
    ASSERT_TRUE(LogImpl::Get().Open(path));
    LogMessage(4, u"while open");
    LogImpl::Get().Close();
    LogMessage(4, u"after close");
    const std::string content = ReadAll(path);
    EXPECT_EQ(content.find("before open"), std::string::npos);
    EXPECT_NE(content.find("while open"), std::string::npos);
    EXPECT_EQ(content.find("after close"), std::string::npos);
    // The capture also gets the two messages that did not reach the file.
    EXPECT_EQ(capture.Lines().size(), 3u);
    std::filesystem::remove(path);
}

TEST(Log, LevelDropsLowerSeveritiesAndOddSeveritiesCountAsTrace) {
    const auto path = TempLogPath("zynlog-b");
    ASSERT_TRUE(LogImpl::Get().Open(path));
    // Level 2 keeps severity 2 and up in the file. A message without a severity is written as 2,
    // while 9 is out of range, becomes 1 and is dropped. The capture still sees all three.
    LogImpl::Get().SetLevel(2);
    LogCapture capture;
    LogMessage(1, u"trace line");
    LogMessage(u"progress line");
    LogMessage(9, u"odd severity");
    LogImpl::Get().Close();
    const std::string content = ReadAll(path);
    EXPECT_EQ(content.find("trace line"), std::string::npos);
    EXPECT_EQ(content.find("odd severity"), std::string::npos);
    EXPECT_NE(content.find("] 2 progress line\n"), std::string::npos);
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[2].severity, 1);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Owner read and write alone; the log must not be readable by other users.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::filesystem::remove(path);
}

TEST(Log, LinesFromManyThreadsStayWhole) {
    const auto path = TempLogPath("zynlog-c");
    ASSERT_TRUE(LogImpl::Get().Open(path));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) LogMessage(2, TString::Format(u"thread %d line %d end", t, i));
        });
    for (auto& th : threads) th.join();
    LogImpl::Get().Close();
    std::ifstream in(path);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        // A line torn or mixed with another would lack its end mark or upset the count, which is 8
        // threads times 200 lines, 1600.
        EXPECT_NE(line.find(" end"), std::string::npos) << line;
    }
    EXPECT_EQ(count, 1600);
    std::filesystem::remove(path);
}
