/*
 * Holds one proxy's settings and converts them to and from JSON. Saving goes through ToJson, which
 * protects the password for the user; ParseProxyServer reverses this and leaves absent members at
 * their defaults. The protocol is a number in memory and a word in the file, with the two
 * conversion functions kept in step. The object holds the password in clear, so it is wiped when
 * replaced or destroyed.
 */
#include "datasync/client/ProxyServer.h"

#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/os/UserProtection.h"

namespace DataSync {
namespace {

constexpr int kConfigurationCategory = 18;
constexpr int kMessageInvalidProtocol = 127;

const TString kServerName = u"serverName";
const TString kServerPort = u"serverPort";
const TString kProtocol = u"protocol";
const TString kUserName = u"userName";
const TString kUserPassword = u"userPassword";
constexpr char16_t kHttp[] = u"HTTP";
constexpr char16_t kSocks5[] = u"SOCKS5";
constexpr char16_t kMask[] = u"********";

} // namespace

ProxyServer::ProxyServer(const TString& serverNameValue, std::int32_t serverPortValue,
                         std::int32_t protocolValue, const TString& userNameValue,
                         const TString& userPasswordValue)
    : serverName(serverNameValue), serverPort(serverPortValue), protocol(protocolValue),
      userName(userNameValue), userPassword(userPasswordValue) {}

ProxyServer::~ProxyServer() {
    WipeTString(userPassword);
}

// The old password is wiped before the new one is assigned, so the argument must not refer to the
// stored password itself.
void ProxyServer::SetUserPassword(const TString& value) {
    WipeTString(userPassword);
    userPassword = value;
}

JsonObject ProxyServer::ToJson() const {
    return ToJson(false);
}

JsonObject ProxyServer::ToMaskedJson() const {
    return ToJson(true);
}

// Unset fields are left out: a proxy with just a name and port 8080 gives two members. The mask
// has a fixed eight stars, so it does not reveal the password's length, and the real password
// cannot be restored from it.
JsonObject ProxyServer::ToJson(bool maskPassword) const {
    JsonObject object = JsonObject::object();
    if (!serverName.empty())
        SetJsonString(object, kServerName, serverName);
    if (serverPort != 0)
        SetJsonInt(object, kServerPort, serverPort);
    // Only a protocol that reads back is written; any other value would make the file unreadable.
    if (const TString text = ProxyProtocolToText(protocol); !text.empty())
        SetJsonString(object, kProtocol, text);
    if (!userName.empty())
        SetJsonString(object, kUserName, userName);
    if (!userPassword.empty())
        SetJsonString(object, kUserPassword,
                      maskPassword ? TString(kMask) : os::ProtectForUser(userPassword));
    return object;
}

// Letter case does not matter, so "http" and "HTTP" give the same value. Other text, the empty
// string included, raises category 18, message 127.
std::int32_t ParseProxyProtocol(const TString& text) {
    if (text.EqualsIgnoreCase(kHttp))
        return ProxyServer::kProtocolHttp;
    if (text.EqualsIgnoreCase(kSocks5))
        return ProxyServer::kProtocolSocks5;
    throw DataSyncExceptionFactory::Instance().CreateException(kConfigurationCategory,
                                                               kMessageInvalidProtocol);
}

// An unknown number gives an empty text, which ToJson takes as the sign to omit the member. A new
// protocol needs a case here and a match in ParseProxyProtocol, or it will not survive saving and
// loading.
TString ProxyProtocolToText(std::int32_t protocol) {
    switch (protocol) {
    case ProxyServer::kProtocolHttp:
        return kHttp;
    case ProxyServer::kProtocolSocks5:
        return kSocks5;
    default:
        return TString();
    }
}

std::shared_ptr<ProxyServer> ParseProxyServer(const JsonObject& object) {
    auto proxy = std::make_shared<ProxyServer>();
    if (TString text; TryGetJsonString(object, kServerName, text))
        proxy->SetServerName(text);
    if (std::int32_t port = 0; TryGetJsonInt(object, kServerPort, port))
        proxy->SetServerPort(port);
    // An absent protocol is accepted, but an unrecognised one ends the whole parse with an
    // exception, before the password is read.
    if (TString text; TryGetJsonString(object, kProtocol, text))
        proxy->SetProtocol(ParseProxyProtocol(text));
    if (TString text; TryGetJsonString(object, kUserName, text))
        proxy->SetUserName(text);
    TString password;
    if (TryGetJsonString(object, kUserPassword, password)) {
        // A clear password from an older file is accepted; the next save writes it protected.
        proxy->SetUserPassword(os::IsProtected(password) ? os::UnprotectForUser(password) : password);
        // This local may hold a clear password, so it is wiped before the function returns.
        WipeTString(password);
    }
    return proxy;
}

} // namespace DataSync
