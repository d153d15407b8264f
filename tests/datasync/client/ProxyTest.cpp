/*
 * Sends one client call, GetSites, along different routes and then checks which route it took. A
 * test starts the daemon it needs, describes the proxy in a ProxyServer or in environment
 * variables, and makes the call. The evidence comes from both ends: the requests the service
 * recorded, and the daemon's log or the header it added. A refused or unreachable proxy has to
 * show as a connection exception with no request at the service.
 */
#include "HttpTestSupport.h"
#include "RecordingNotificationHandler.h"
#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/DataSyncProxy.h"
#include "datasync/client/ProxyServer.h"
#include "datasync/client/ServiceConnectionSettings.h"
#include "datasync/client/SiteCollection.h"
#include "datasync/common/DataSyncException.h"
#include "support/http/ProxyDaemon.h"
#include "support/http/RemoteAgentStandIn.h"
#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"

#include <gtest/gtest.h>
#include <optional>

using namespace DataSync;
using standin::ProxyDaemon;
using standin::RemoteAgentStandIn;
using standin::StandInHttpServer;
using standin::TestCertificates;

namespace {

// The daemon is started with this pair and the client sends it. One test also places both in a
// proxy URL without escaping, so they must stay free of characters that have a meaning there.
constexpr const char* kProxyUser = "proxyuser";
constexpr const char* kProxyPassword = "Pr0xy-Secret";

// The requests of the REST client through real proxy daemons on loopback, to an HTTPS stand-in whose
// root is trusted and an HTTP one.
class ProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment.Trust("Root", TestCertificates::Get().rootCertificate);
        // The same login that GetSites sends, so a failing call points to the route and not to the
        // sign-in.
        secureService.RequireCredentials("agent", "secret");
        plainService.RequireCredentials("agent", "secret");
    }

    void StartTinyproxy() {
        try {
            tinyproxy.emplace(ProxyDaemon::StartTinyproxy(kProxyUser, kProxyPassword));
        } catch (const std::exception& e) {
            // FAIL leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE;
            // otherwise they would go on to dereference an empty optional.
            FAIL() << e.what();
        }
    }

    void StartDante() {
        try {
            dante.emplace(ProxyDaemon::StartDante());
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }

    std::shared_ptr<SiteCollection> GetSites(const StandInHttpServer& server,
                                             std::shared_ptr<ProxyServer> proxy) {
        // Settings and client are built anew for each call, so a test can change the environment
        // between two calls.
        auto settings = std::make_shared<ServiceConnectionSettings>(
            T(server.BaseUrl()), TString(), std::move(proxy), boost::posix_time::seconds(5),
            boost::posix_time::seconds(15), 5, false);
        DataSyncProxy client(settings, nullptr);
        return client.GetSites(MakeLogin(u"agent", u"secret"));
    }

    static std::shared_ptr<ProxyServer> Proxy(int port, int protocol, const char* user = "",
                                              const char* password = "") {
        return std::make_shared<ProxyServer>(u"127.0.0.1", port, protocol, T(user), T(password));
    }

    // Declared first and therefore destroyed last, after the servers and daemons. Each service
    // follows the server it is constructed with.
    HttpTestEnvironment environment;
    StandInHttpServer secure{TestCertificates::Get().serverByRoot};
    RemoteAgentStandIn secureService{secure};
    StandInHttpServer plain;
    RemoteAgentStandIn plainService{plain};
    std::optional<ProxyDaemon> tinyproxy;
    std::optional<ProxyDaemon> dante;
};

TEST_F(ProxyTest, HttpProxyWithBasicAuthenticationTunnelsHttps) {
    ASSERT_NO_FATAL_FAILURE(StartTinyproxy());
    // A configured proxy is used for every host, whatever no_proxy says.
    environment.Env().Set("no_proxy", "127.0.0.1");
    EXPECT_NO_THROW(
        GetSites(secure, Proxy(tinyproxy->Port(), ProxyServer::kProtocolHttp, kProxyUser, kProxyPassword)));
    ASSERT_EQ(secure.RequestCount(), 1u);
    // The request arrived over TLS and the log below names only host and port, which together show
    // a tunnel.
    EXPECT_TRUE(secure.Requests()[0].tls);
    EXPECT_NE(tinyproxy->Log().find("CONNECT 127.0.0.1:" + std::to_string(secure.Port())), std::string::npos)
        << tinyproxy->Log();
}

TEST_F(ProxyTest, AnUnsetProtocolMeansAnHttpProxy) {
    ASSERT_NO_FATAL_FAILURE(StartTinyproxy());
    EXPECT_NO_THROW(
        GetSites(plain, Proxy(tinyproxy->Port(), ProxyServer::kProtocolNone, kProxyUser, kProxyPassword)));
    ASSERT_EQ(plain.RequestCount(), 1u);
    // Plain HTTP is forwarded and not tunnelled, so the daemon can add a Via header that the
    // service sees.
    EXPECT_NE(plain.Requests()[0].Header("Via").find("tinyproxy"), std::string::npos);
}

TEST_F(ProxyTest, AWrongProxyPasswordIsRefusedByTheProxy) {
    ASSERT_NO_FATAL_FAILURE(StartTinyproxy());
    try {
        GetSites(secure, Proxy(tinyproxy->Port(), ProxyServer::kProtocolHttp, kProxyUser, "wrong"));
        ADD_FAILURE() << "no exception";
    } catch (const DataSyncConnectionException& e) {
        // The proxy refuses at the CONNECT step, before any tunnel exists, so the service records
        // nothing.
        EXPECT_TRUE(e.GetText().contains(u"CONNECT tunnel failed")) << e.GetText().toStdString();
    }
    EXPECT_EQ(secure.RequestCount(), 0u);
}

TEST_F(ProxyTest, Socks5ProxyCarriesTheRequest) {
    ASSERT_NO_FATAL_FAILURE(StartDante());
    EXPECT_NO_THROW(GetSites(secure, Proxy(dante->Port(), ProxyServer::kProtocolSocks5)));
    ASSERT_EQ(secure.RequestCount(), 1u);
    // This log joins address and port with a dot: port 8443 would read 127.0.0.1.8443.
    EXPECT_NE(dante->Log().find("127.0.0.1." + std::to_string(secure.Port())), std::string::npos)
        << dante->Log();
}

TEST_F(ProxyTest, WithoutAConfiguredProxyTheSystemProxyIsUsed) {
    ASSERT_NO_FATAL_FAILURE(StartTinyproxy());
    environment.Env().Set("https_proxy", "http://" + std::string(kProxyUser) + ":" + kProxyPassword +
                                             "@127.0.0.1:" + std::to_string(tinyproxy->Port()));
    // A default ProxyServer configures no proxy, which leaves the choice to https_proxy.
    EXPECT_NO_THROW(GetSites(secure, std::make_shared<ProxyServer>()));
    ASSERT_EQ(secure.RequestCount(), 1u);
    EXPECT_NE(tinyproxy->Log().find("CONNECT 127.0.0.1:" + std::to_string(secure.Port())), std::string::npos);
}

TEST_F(ProxyTest, NoProxyTakesTheServiceOffTheSystemProxy) {
    // Nothing listens on this port, so a failed call proves that the system proxy was tried.
    const std::string deadProxy = "http://127.0.0.1:" + std::to_string(standin::FindUnusedLoopbackPort());
    environment.Env().Set("https_proxy", deadProxy);
    try {
        GetSites(secure, std::make_shared<ProxyServer>());
        ADD_FAILURE() << "the system proxy was not used";
    } catch (const DataSyncConnectionException& e) {
        EXPECT_EQ(e.GetCategory(), 11);
    }
    environment.Env().Set("no_proxy", "127.0.0.1");
    // The dead proxy is still set, so success can only come from going direct. A configured proxy
    // ignores no_proxy, as the first test shows.
    EXPECT_NO_THROW(GetSites(secure, std::make_shared<ProxyServer>()));
    // One request in total: the first call never reached the service.
    EXPECT_EQ(secure.RequestCount(), 1u);
}

} // namespace
