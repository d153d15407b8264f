#include "datasync/client/SystemProxy.h"

#include "HttpTestSupport.h"
#include "datasync/client/ProxyServer.h"

#include <QNetworkProxy>
#include <gtest/gtest.h>

using namespace DataSync;

namespace {

TEST(SystemProxy, QtProxyTypesMapToTheRecordsProtocols) {
    struct Case {
        QNetworkProxy::ProxyType type;
        int protocol;
    };
    for (const Case& c : {
             Case{QNetworkProxy::DefaultProxy,     1},
             Case{QNetworkProxy::Socks5Proxy,      2},
             Case{QNetworkProxy::NoProxy,          0},
             Case{QNetworkProxy::HttpProxy,        1},
             Case{QNetworkProxy::HttpCachingProxy, 1},
             Case{QNetworkProxy::FtpCachingProxy,  0}
    })
        EXPECT_EQ(ProxyProtocolFromQtProxyType(c.type), c.protocol) << c.type;
}

TEST(SystemProxy, TakesTheProxyOfTheUrlsSchemeFromTheEnvironment) {
    HttpTestEnvironment environment;
    environment.Env()
        .Set("https_proxy", "http://proxy%20user:p%40ss@127.0.0.1:3128")
        .Set("http_proxy", "http://127.0.0.2:8080");

    const auto secure = GetSystemProxyServer(u"https://service.example.com/remoteagentservice");
    EXPECT_EQ(secure->GetServerName(), u"127.0.0.1");
    EXPECT_EQ(secure->GetServerPort(), 3128);
    EXPECT_EQ(secure->GetProtocol(), ProxyServer::kProtocolHttp);
    EXPECT_EQ(secure->GetUserName(), u"proxy user");
    EXPECT_EQ(secure->GetUserPassword(), u"p@ss");

    const auto plain = GetSystemProxyServer(u"http://service.example.com/");
    EXPECT_EQ(plain->GetServerName(), u"127.0.0.2");
    EXPECT_EQ(plain->GetServerPort(), 8080);
    EXPECT_TRUE(plain->GetUserName().isEmpty());
}

TEST(SystemProxy, ASocksProxyIsSocks5) {
    HttpTestEnvironment environment;
    environment.Env().Set("https_proxy", "socks5://127.0.0.1:1080");
    const auto proxy = GetSystemProxyServer(u"https://service.example.com/");
    EXPECT_EQ(proxy->GetProtocol(), ProxyServer::kProtocolSocks5);
    EXPECT_EQ(proxy->GetServerPort(), 1080);
}

TEST(SystemProxy, HostsInNoProxyAndUnsetVariablesGiveTheEmptyRecord) {
    HttpTestEnvironment environment;
    const auto none = GetSystemProxyServer(u"https://service.example.com/");
    EXPECT_TRUE(none->GetServerName().isEmpty());
    EXPECT_EQ(none->GetProtocol(), ProxyServer::kProtocolNone);

    environment.Env().Set("https_proxy", "http://127.0.0.1:3128").Set("no_proxy", "localhost, example.com");
    const auto bypassed = GetSystemProxyServer(u"https://service.example.com/");
    EXPECT_TRUE(bypassed->GetServerName().isEmpty());
    EXPECT_EQ(bypassed->GetProtocol(), ProxyServer::kProtocolNone);
    EXPECT_EQ(GetSystemProxyServer(u"https://other.test/")->GetServerPort(), 3128);
}

} // namespace
