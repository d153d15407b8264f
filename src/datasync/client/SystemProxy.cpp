/*
 * Asks Qt for the operating system's proxies for a URL and copies the first one into a new proxy
 * record. The record is made before the query, so an empty answer still returns an object, just as
 * it was constructed.
 */
#include "datasync/client/SystemProxy.h"

#include "datasync/client/ProxyServer.h"
#include "platform/zyncore/QtTextConversion.h"
#include "platform/zyncore/TNetworkProxy.h"

#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QUrl>

namespace DataSync {

int ProxyProtocolFromQtProxyType(int qtProxyType) {
    switch (qtProxyType) {
    case QNetworkProxy::DefaultProxy:
    case QNetworkProxy::HttpProxy:
    case QNetworkProxy::HttpCachingProxy:
        return ProxyServer::kProtocolHttp;
    case QNetworkProxy::Socks5Proxy:
        return ProxyServer::kProtocolSocks5;
    // NoProxy, type 2, ends here: Qt names it for a direct connection, and the record then carries
    // no protocol.
    default:
        return ProxyServer::kProtocolNone;
    }
}

std::shared_ptr<ProxyServer> GetSystemProxyServer(const TString& url) {
    auto record = std::make_shared<ProxyServer>();
    // This switch is process-wide: Qt sockets without a proxy of their own follow the system
    // settings from here on.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    const QNetworkProxyQuery query(QUrl(TStringToQString(url), QUrl::TolerantMode),
                                   QNetworkProxyQuery::UrlRequest);
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(query);
    if (proxies.isEmpty())
        return record;
    const TNetworkProxy proxy(proxies.front());
    record->SetServerName(proxy.GetHostName());
    record->SetServerPort(proxy.GetPort());
    record->SetUserName(proxy.GetUser());
    record->SetUserPassword(proxy.GetPassword());
    record->SetProtocol(ProxyProtocolFromQtProxyType(proxy.GetType()));
    return record;
}

} // namespace DataSync
