#include "support/http/ProxyDaemon.h"

#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace standin {

namespace {

constexpr int kStartAttempts = 3;
constexpr auto kStartLimit = std::chrono::seconds(5);
constexpr auto kStartPoll = std::chrono::milliseconds(50);

bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// PATH first, then the system folders daemons live in (often left out of PATH).
std::string FindProgram(const std::string& name) {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t end = list.find(':', start);
            folders.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    folders.insert(folders.end(), {"/usr/sbin", "/usr/bin", "/sbin"});
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    throw std::runtime_error(name + " is not installed (see scripts/packages.txt)");
}

pid_t Spawn(std::vector<std::string> arguments, const std::string& logFile) {
    arguments[0] = FindProgram(arguments[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so that the daemon and the children it forks end together.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int result = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        throw std::runtime_error("cannot run " + arguments[0] + " (is it installed?)");
    return pid;
}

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
    std::string pattern = (std::filesystem::temp_directory_path() / ("zyn-" + name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder for " + name);
    daemon.m_folder = pattern;
    daemon.m_logFile = daemon.m_folder + "/daemon.log";
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        daemon.m_port = FindUnusedLoopbackPort();
        daemon.m_pid = Spawn(prepare(daemon.m_folder, daemon.m_port), daemon.m_logFile);
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        bool exited = false;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Accepts(daemon.m_port))
                return daemon;
            if (::waitpid(daemon.m_pid, nullptr, WNOHANG) == daemon.m_pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(kStartPoll);
        }
        if (!exited)
            EndGroup(daemon.m_pid);
        daemon.m_pid = -1;
    }
    throw std::runtime_error(name + " could not be started on loopback: " + daemon.Log());
}

ProxyDaemon ProxyDaemon::StartTinyproxy(const std::string& user, const std::string& password) {
    return Start("tinyproxy", [user, password](const std::string& folder, int port) {
        const std::string config = folder + "/tinyproxy.conf";
        WriteFile(config, "User nobody\nGroup nogroup\nPort " + std::to_string(port) +
                              "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\nAllow 127.0.0.1\n"
                              "BasicAuth " +
                              user + " " + password + "\nLogLevel Connect\n");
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
