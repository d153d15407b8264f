/*
 * Starts a real proxy program on a loopback port and ends it together with its files. The two
 * public factories each supply a function that writes a configuration and returns a command line;
 * the shared start routine calls it with a fresh port per attempt and polls until that port
 * accepts. The returned object owns the process and the folder, and its destructor stops the
 * process before deleting the folder.
 */
#include "support/http/ProxyDaemon.h"

#include "support/http/ChildProcess.h"
#include "support/http/StandInHttpServer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

namespace standin {

namespace {

constexpr int kStartAttempts = 3;
constexpr auto kStartLimit = std::chrono::seconds(5);
constexpr auto kStartPoll = std::chrono::milliseconds(50);

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Sends SIGTERM to the group, polls up to five seconds for the leader to exit, then sends SIGKILL
// and reaps it. A negative pid addresses a process group, so pid must be a group leader. The guard
// matters: with pid 1 or 0 negated, kill would reach far more than one daemon.
void EndGroup(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(-pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(kStartPoll);
    }
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

ProxyDaemon::ProxyDaemon(ProxyDaemon&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_logFile(std::move(other.m_logFile)), m_pid(other.m_pid),
      m_port(other.m_port) {
    // With pid -1 and an empty folder, the moved-from object's destructor neither signals the
    // daemon nor deletes the folder that now belongs to the new object.
    other.m_pid = -1;
    other.m_folder.clear();
}

ProxyDaemon::~ProxyDaemon() {
    Stop();
}

void ProxyDaemon::Stop() {
    EndGroup(m_pid);
    m_pid = -1;
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        m_folder.clear();
    }
}

std::string ProxyDaemon::Log() const {
    return ReadTextFile(m_logFile);
}

ProxyDaemon ProxyDaemon::Start(const std::string& name, const Prepare& prepare) {
    ProxyDaemon daemon;
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string and
    // afterwards holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / ("zyn-" + name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder for " + name);
    daemon.m_folder = pattern;
    daemon.m_logFile = daemon.m_folder + "/daemon.log";
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        // The port is free only at the moment of the probe. Another process may take it before the
        // daemon binds, so a new port and configuration are made for each attempt.
        daemon.m_port = FindUnusedLoopbackPort();
        daemon.m_pid = SpawnProgram(prepare(daemon.m_folder, daemon.m_port), daemon.m_logFile, true);
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        bool exited = false;
        while (std::chrono::steady_clock::now() < deadline) {
            if (LoopbackPortAccepts(daemon.m_port))
                return daemon;
            if (::waitpid(daemon.m_pid, nullptr, WNOHANG) == daemon.m_pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(kStartPoll);
        }
        if (!exited)
            EndGroup(daemon.m_pid);
        // The process is already reaped here; keeping its pid would let the destructor signal an
        // unrelated process that reuses the number.
        daemon.m_pid = -1;
    }
    // The log is read into the message before unwinding destroys the daemon object and its folder.
    throw std::runtime_error(name + " could not be started on loopback: " + daemon.Log());
}

ProxyDaemon ProxyDaemon::StartTinyproxy(const std::string& user, const std::string& password) {
    return Start("tinyproxy", [user, password](const std::string& folder, int port) {
        const std::string config = folder + "/tinyproxy.conf";
        WriteFile(config, "User nobody\nGroup nogroup\nPort " + std::to_string(port) +
                              "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nAllow 127.0.0.1\n"
                              "BasicAuth " +
                              user + " " + password + "\nLogLevel Connect\n");
        // The -d option keeps tinyproxy in the foreground, so the spawned pid stays that of the
        // daemon.
        return std::vector<std::string>{"tinyproxy", "-d", "-c", config};
    });
}

ProxyDaemon ProxyDaemon::StartDante() {
    return Start("danted", [](const std::string& folder, int port) {
        const std::string config = folder + "/danted.conf";
        WriteFile(config,
                  "logoutput: stderr\ninternal: 127.0.0.1 port = " + std::to_string(port) +
                      "\nexternal: 127.0.0.1\nclientmethod: none\nsocksmethod: none\n"
                      "user.privileged: root\nuser.unprivileged: nobody\n"
                      "client pass {\n    from: 127.0.0.0/8 to: 0.0.0.0/0\n    log: connect error\n}\n"
                      "socks pass {\n    from: 127.0.0.0/8 to: 0.0.0.0/0\n    log: connect error\n}\n");
        return std::vector<std::string>{"danted", "-f", config};
    });
}

} // namespace standin
