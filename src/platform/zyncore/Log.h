#pragma once
// Process-wide log: UTF-8 lines (UTC time, thread, severity, text) written to one file from any
// thread. Severities: 1 trace, 2 progress, 3 swallowed failure, 4 error, 5 fatal; above 5 counts as 1.
// Safe before Open and after Close: lines then reach only the test capture sinks.

#include "platform/zyncore/TString.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <vector>

void LogMessage(const TString& text);
void LogMessage(int severity, const TString& text);
void LogFlush();

class LogImpl {
public:
    static LogImpl& Get();

    // Opens (appending) the log file, creating it 0600. False when the file cannot be opened.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const;
    // Lines below this severity are not written to the file (default 2).
    void SetLevel(int level);
    int GetLevel() const;
    std::filesystem::path GetPath() const;

    void Write(int severity, const TString& text);
    void Flush();

    using Sink = std::function<void(int severity, const TString& text)>;
    // Sinks see every line, whatever the level. Returns a handle for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int handle);

    static int NormalizeSeverity(int severity) { return severity >= 1 && severity <= 5 ? severity : 1; }

private:
    LogImpl() = default;
    mutable std::mutex m_mutex;
    std::ofstream m_file;
    std::filesystem::path m_path;
    int m_level = 2;
    int m_nextSink = 1;
    std::vector<std::pair<int, Sink>> m_sinks;
};
