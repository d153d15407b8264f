#pragma once
// A proxy the operating system names for a URL: a thin view over Qt's QNetworkProxy with the core
// library's accessors. GetType gives Qt's proxy type codes unchanged.

#include "platform/zyncore/TString.h"

#include <QNetworkProxy>
#include <cstdint>

class TNetworkProxy {
public:
    explicit TNetworkProxy(const QNetworkProxy& proxy) : m_proxy(proxy) {}

    TString GetHostName() const;
    std::uint16_t GetPort() const { return m_proxy.port(); }
    TString GetUser() const;
    TString GetPassword() const;
    // 0 default, 1 SOCKS5, 2 no proxy, 3 HTTP, 4 HTTP caching, 5 FTP caching.
    int GetType() const { return static_cast<int>(m_proxy.type()); }

private:
    QNetworkProxy m_proxy;
};
