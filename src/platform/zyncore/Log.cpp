/*
 * Writes log lines from many threads through one LogImpl, whose mutex guards the file, the level
 * and the sinks. The free functions forward to that instance. Write first hands the text to the
 * sinks, then formats a line for the file if one is open and the severity reaches the level.
 */
#include "platform/zyncore/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::string UtcStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // The remainder keeps only the part below a second: 12345 ms since the epoch gives 345.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
    return buf;
}

} // namespace

void LogMessage(const TString& text) { LogImpl::Get().Write(2, text); }
void LogMessage(int severity, const TString& text) { LogImpl::Get().Write(severity, text); }
void LogFlush() { LogImpl::Get().Flush(); }

LogImpl& LogImpl::Get() {
    // Never destroyed: threads and exit handlers may still log while statics are torn down.
    static LogImpl* instance = new LogImpl();
    return *instance;
}

bool LogImpl::Open(const std::filesystem::path& file) {
    std::lock_guard lock(m_mutex);
    // The earlier file is closed before the new one is tried, so a failed Open leaves no file
    // open.
    if (m_file.is_open()) m_file.close();
    // Create with 0600 first: the log may hold server and user names.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // The mode applies only when the file is created; an existing file keeps its permissions. The
    // descriptor is closed at once because the stream opens the file itself.
    if (fd < 0) return false;
    ::close(fd);
    m_file.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (!m_file.is_open()) return false;
    m_path = file;
    return true;
}

void LogImpl::Close() {
    std::lock_guard lock(m_mutex);
    if (m_file.is_open()) {
        m_file.flush();
        m_file.close();
    }
    m_path.clear();
}

bool LogImpl::IsOpen() const {
    std::lock_guard lock(m_mutex);
    return m_file.is_open();
}

void LogImpl::SetLevel(int level) {
    std::lock_guard lock(m_mutex);
    m_level = level;
}

int LogImpl::GetLevel() const {
    std::lock_guard lock(m_mutex);
    return m_level;
}

std::filesystem::path LogImpl::GetPath() const {
    std::lock_guard lock(m_mutex);
    return m_path;
}

void LogImpl::Write(int severity, const TString& text) {
    severity = NormalizeSeverity(severity);
    std::lock_guard lock(m_mutex);
    // Sinks run with the mutex held, and it is not recursive: a sink must not log or call other
    // locking members of LogImpl.
    for (const auto& [handle, sink] : m_sinks) sink(severity, text);
    if (!m_file.is_open() || severity < m_level) return;
    std::string line = UtcStamp();
    line += " [";
    line += std::to_string(static_cast<long>(::syscall(SYS_gettid)));
    line += "] ";
    // One digit is enough because NormalizeSeverity has limited the value to 1 to 5.
    line += static_cast<char>('0' + severity);
    line += ' ';
    line += text.toStdString();
    line += '\n';
    m_file.write(line.data(), static_cast<std::streamsize>(line.size()));
    // Errors and fatal lines leave the stream buffer at once, so they survive a crash of the
    // process that follows.
    if (severity >= 4) m_file.flush();
}

void LogImpl::Flush() {
    std::lock_guard lock(m_mutex);
    if (m_file.is_open()) m_file.flush();
}

int LogImpl::AddSink(Sink sink) {
    std::lock_guard lock(m_mutex);
    const int handle = m_nextSink++;
    m_sinks.emplace_back(handle, std::move(sink));
    return handle;
}

void LogImpl::RemoveSink(int handle) {
    std::lock_guard lock(m_mutex);
    // An unknown handle removes nothing.
    std::erase_if(m_sinks, [handle](const auto& entry) { return entry.first == handle; });
}
