#pragma once
// The proxy the client's HTTP requests go through; an empty server name means no proxy is configured.
// In memory the password is clear; in the configuration file it is only ever written protected.

#include "datasync/client/JsonFieldHelpers.h"

#include <cstdint>
#include <memory>

namespace DataSync {

class ProxyServer {
public:
    static constexpr std::int32_t kProtocolNone = 0;
    static constexpr std::int32_t kProtocolHttp = 1;
    static constexpr std::int32_t kProtocolSocks5 = 2;

    ProxyServer() = default;
    ProxyServer(const TString& serverName, std::int32_t serverPort, std::int32_t protocol,
                const TString& userName, const TString& userPassword);
    ProxyServer(const ProxyServer& other) = default;
    ProxyServer& operator=(const ProxyServer& other) = default;
    ~ProxyServer();

    const TString& GetServerName() const { return serverName; }
    void SetServerName(const TString& value) { serverName = value; }
    std::int32_t GetServerPort() const { return serverPort; }
    void SetServerPort(std::int32_t value) { serverPort = value; }
    std::int32_t GetProtocol() const { return protocol; }
    void SetProtocol(std::int32_t value) { protocol = value; }
    const TString& GetUserName() const { return userName; }
    void SetUserName(const TString& value) { userName = value; }
    const TString& GetUserPassword() const { return userPassword; }
    // The previous password is wiped.
    void SetUserPassword(const TString& value);

    // "userPassword" holds the password protected for the current user (os::ProtectForUser).
    JsonObject ToJson() const;
    // As ToJson, with a non-empty password shown as "********" (for the console).
    JsonObject ToMaskedJson() const;

private:
    JsonObject ToJson(bool maskPassword) const;

    TString serverName;
    std::int32_t serverPort = 0;
    std::int32_t protocol = kProtocolNone;
    TString userName;
    TString userPassword;
};

// "HTTP" (1) or "SOCKS5" (2) without regard to letter case; any other text raises category 18, message 127.
std::int32_t ParseProxyProtocol(const TString& text);
// "HTTP", "SOCKS5", or an empty text for any other value.
TString ProxyProtocolToText(std::int32_t protocol);

// Members of the wrong JSON type count as absent. "userPassword" may be protected or, in an older file,
// clear; a damaged protected value raises os::ProtectionError.
std::shared_ptr<ProxyServer> ParseProxyServer(const JsonObject& object);

} // namespace DataSync
