#pragma once
// Real proxy daemons on loopback for the tests, each in its own temporary folder: Debian's tinyproxy
// (an HTTP proxy with Basic authentication) and dante (a SOCKS5 proxy without authentication). A daemon
// that cannot start throws with its own output: tests fail on it, they do not skip.

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace standin {

class ProxyDaemon {
public:
    static ProxyDaemon StartTinyproxy(const std::string& user, const std::string& password);
    static ProxyDaemon StartDante();

    ProxyDaemon(ProxyDaemon&& other) noexcept;
    ProxyDaemon& operator=(ProxyDaemon&&) = delete;
    ProxyDaemon(const ProxyDaemon&) = delete;
    // Ends the daemon's process group and removes its folder.
    ~ProxyDaemon();

    int Port() const { return m_port; }
    // What the daemon logged so far.
    std::string Log() const;

private:
    // Writes the configuration for the port into the folder and gives the command line.
    using Prepare = std::function<std::vector<std::string>(const std::string& folder, int port)>;

    ProxyDaemon() = default;
    static ProxyDaemon Start(const std::string& name, const Prepare& prepare);
    void Stop();

    std::string m_folder;
    std::string m_logFile;
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace standin
