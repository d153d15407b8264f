#include "HttpTestSupport.h"
#include "datasync/client/ProxyServer.h"
#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

using namespace DataSync;
using standin::ScriptedResponse;
using standin::StandInHttpServer;
using standin::TestCertificates;

namespace {

std::vector<TString> StoreNames(const CertificateStoreMap& stores) {
    std::vector<TString> names;
    for (const auto& entry : stores)
        names.push_back(entry.first);
    return names;
}

TEST(CertificateStores, ReadsTheStoresNamedInTheSetting) {
    HttpTestEnvironment environment;
    const TestCertificates& certificates = TestCertificates::Get();
    environment.Trust("Root", certificates.rootCertificate);
    environment.Trust("Root", certificates.otherRootCertificate);
    environment.Trust("CA", certificates.intermediateCertificate);

    const CertificateStoreMap defaults = LoadCertificateStores();
    EXPECT_EQ(StoreNames(defaults), (std::vector<TString>{u"CA", u"My", u"Root"}));
    EXPECT_EQ(defaults.at(u"Root").size(), 2u);
    EXPECT_EQ(defaults.at(u"CA").size(), 1u);
    EXPECT_TRUE(defaults.at(u"My").empty());

    struct Case {
        const char16_t* setting;
        std::vector<TString> stores;
    };
    for (const Case& c : {
             Case{u"Root",       {u"Root"}          },
             Case{u";;Root;",    {u"Root"}          },
             Case{u";;",         {}                 },
             Case{u"Root;Root",  {u"Root"}          },
             Case{u"Missing;CA", {u"CA", u"Missing"}}
    }) {
        environment.SetCertificateStores(c.setting);
        EXPECT_EQ(StoreNames(LoadCertificateStores()), c.stores) << TString(c.setting).toStdString();
    }
}

TEST(CertificateStores, AStoreNameCannotLeaveTheStoreFolder) {
    EXPECT_TRUE(TCertificate::GetStoreDirectories(u"../Root").empty());
    EXPECT_TRUE(TCertificate::GetStoreDirectories(u"..").empty());
    EXPECT_EQ(TCertificate::GetStoreDirectories(u"Root").size(), 2u);
}

class TlsTrustTest : public ::testing::Test {
protected:
    int Get(StandInHttpServer& server) {
        server.Script("GET", "/t", ScriptedResponse::Json(200, "{}"));
        HttpRequestBuilder builder;
        builder.SetMethod(HttpMethod::GET)
            .SetUrl(T(server.BaseUrl() + "/t"))
            .SetProxyServer(std::make_shared<ProxyServer>())
            .SetLoginInformation(*login)
            .SetConnectionTimeout(5'000'000)
            .SetRequestTimeout(10'000'000);
        return Send(builder).curlCode;
    }

    HttpTestEnvironment environment;
    const TestCertificates& certificates = TestCertificates::Get();
    std::unique_ptr<ClientLoginInformation> login = MakeLogin(u"u", u"p");
};

TEST_F(TlsTrustTest, TheTestRootIsTrustedOnlyWhenItsStoreIsConfigured) {
    StandInHttpServer server(certificates.serverByRoot);
    EXPECT_EQ(Get(server), CURLE_PEER_FAILED_VERIFICATION);

    environment.Trust("Root", certificates.rootCertificate);
    EXPECT_EQ(Get(server), CURLE_OK);

    environment.SetCertificateStores(u"My;CA");
    EXPECT_EQ(Get(server), CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(TlsTrustTest, AnUnrelatedRootDoesNotHelp) {
    StandInHttpServer server(certificates.serverByRoot);
    environment.Trust("Root", certificates.otherRootCertificate);
    EXPECT_EQ(Get(server), CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(TlsTrustTest, IntermediatesAndPersonalCertificatesAreNoTrustAnchors) {
    StandInHttpServer server(certificates.serverByIntermediate);
    environment.Trust("CA", certificates.intermediateCertificate);
    EXPECT_EQ(Get(server), CURLE_PEER_FAILED_VERIFICATION);

    environment.Trust("My", certificates.serverByIntermediate.certificateChainFile, "leaf.pem");
    EXPECT_EQ(Get(server), CURLE_PEER_FAILED_VERIFICATION);

    // With the root, the intermediate from the "CA" store completes the chain the server does not send.
    environment.Trust("Root", certificates.rootCertificate);
    EXPECT_EQ(Get(server), CURLE_OK);
}

TEST_F(TlsTrustTest, PlainHttpToATlsServerFails) {
    StandInHttpServer server(certificates.serverByRoot);
    environment.Trust("Root", certificates.rootCertificate);
    server.Script("GET", "/t", ScriptedResponse::Json(200, "{}"));
    HttpRequestBuilder builder;
    builder.SetMethod(HttpMethod::GET)
        .SetUrl(T("http://127.0.0.1:" + std::to_string(server.Port()) + "/t"))
        .SetProxyServer(std::make_shared<ProxyServer>())
        .SetLoginInformation(*login)
        .SetRequestTimeout(5'000'000);
    EXPECT_NE(Send(builder).curlCode, CURLE_OK);
    EXPECT_EQ(server.RequestCount(), 0u);
}

} // namespace
