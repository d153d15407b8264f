#pragma once
// The operating system's proxy for a URL, as Qt's proxy factory reports it (on Linux the http_proxy,
// https_proxy and no_proxy environment).

#include "platform/zyncore/TString.h"

#include <memory>

namespace DataSync {

class ProxyServer;

// A new record; an empty one (no server name) when the system names no proxy for the URL. Only the
// first proxy Qt names is used.
std::shared_ptr<ProxyServer> GetSystemProxyServer(const TString& url);

// Qt's proxy type code to the proxy record's protocol: 0 and 3 and 4 HTTP, 1 SOCKS5, others unset.
int ProxyProtocolFromQtProxyType(int qtProxyType);

} // namespace DataSync
