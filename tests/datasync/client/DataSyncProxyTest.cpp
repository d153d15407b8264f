#include "datasync/client/DataSyncProxy.h"

#include "HttpTestSupport.h"
#include "RecordingNotificationHandler.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/DataSourceCollection.h"
#include "datasync/client/DataSourceRefreshError.h"
#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/ProxyServer.h"
#include "datasync/client/ServiceConnectionSettings.h"
#include "datasync/client/SiteCollection.h"
#include "datasync/common/DataSyncException.h"
#include "datasync/common/UuidText.h"
#include "support/http/RemoteAgentStandIn.h"
#include "support/http/StandInHttpServer.h"
#include "support/http/TestCertificates.h"

#include <curl/curl.h>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <typeinfo>

using namespace DataSync;
using standin::RemoteAgentStandIn;
using standin::ScriptedResponse;
using standin::StandInHttpServer;

namespace {

// The path of the fixture's client. Site "site/a" and client "agent one" are encoded as single
// segments, "site%2fa" and "agent%20one"; a plain slash in the site would split it into two
// segments. The hex digits are lower case, and the tests compare them literally.
const std::string kAgent = "/remoteagentservice/api/1.0/sites/site%2fa/remoteagents/agent%20one";

// Returns a new object for each call, so a test case can change its URL or time-out without
// affecting the fixture or other cases.
std::shared_ptr<ServiceConnectionSettings> SettingsFor(const std::string& baseUrl) {
    return std::make_shared<ServiceConnectionSettings>(T(baseUrl), TString(), std::make_shared<ProxyServer>(),
                                                       boost::posix_time::seconds(5),
                                                       boost::posix_time::seconds(10), 5, false);
}

// The four headers of every request, in the order they were sent.
std::vector<std::string> OurHeaders(const standin::RecordedRequest& request) {
    std::vector<std::string> names;
    // Headers that the HTTP library adds by itself, such as Host, are skipped. The comparison is
    // case-sensitive, so the spelling of the four names is checked too.
    for (const std::string& name : request.HeaderNames())
        if (name == "Authorization" || name == "Content-Type" || name == "X-Request-Date" ||
            name == "X-Request-ID")
            names.push_back(name);
    return names;
}

class DataSyncProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager->Start();
        client.SetClientName(u"agent one");
        client.SetSiteUri(u"site/a");
        client.SetLoginInformation(MakeLogin(u"agent", u"secret"));
        service.RequireCredentials("agent", "secret");
    }
    void TearDown() override { manager->Stop(); }

    // The proxy is created at the first call and then reused. Tests that need another service URL
    // therefore set it first, and a later call in the same test shows how the existing proxy
    // reacts to changed surroundings.
    DataSyncProxy& Proxy() {
        if (!proxy)
            proxy = std::make_unique<DataSyncProxy>(settings, manager);
        return *proxy;
    }

    // A transfer failure: category 15 with libcurl's code.
    void ExpectWebFailureOfGetSites(int curlCode) {
        try {
            Proxy().GetSites(MakeLogin(u"agent", u"secret"));
            // Reached only when the call succeeds. An exception of a type not derived from
            // DataSyncWebException is not caught here and fails the test through the framework.
            ADD_FAILURE() << "no exception";
        } catch (const DataSyncWebException& e) {
            EXPECT_EQ(e.GetCategory(), 15);
            EXPECT_EQ(e.GetCurlCode(), curlCode);
        }
    }

    // What was posted so far: a marker goes through the queue after everything before it.
    std::vector<std::string> Notifications() {
        // Delivery runs on another thread, so reading the handler directly could miss entries. The
        // queue keeps its order: once the marker has arrived, everything posted before it has
        // arrived too. The value 42 is reserved for this; a test must not post it for another
        // purpose.
        manager->PostNotification(std::make_shared<InternetConnectionNotification>(42));
        ++markers;
        // Earlier markers stay in the handler's record, so the second call has to wait for two of
        // them and the third for three.
        std::vector<std::string> all = handler->WaitForKind("internet:42", markers);
        // The markers are removed, but the list still holds everything since the start of the
        // test, not just what came after the previous call.
        all.erase(std::remove(all.begin(), all.end(), "internet:42"), all.end());
        return all;
    }

    HttpTestEnvironment environment;
    StandInHttpServer server;
    RemoteAgentStandIn service{server};
    std::shared_ptr<RecordingNotificationHandler> handler = std::make_shared<RecordingNotificationHandler>();
    std::shared_ptr<DataSyncNotificationManager> manager =
        std::make_shared<DataSyncNotificationManager>(handler);
    std::shared_ptr<ServiceConnectionSettings> settings = SettingsFor(server.BaseUrl());
    std::unique_ptr<DataSyncProxy> proxy;
    ClientSettings client;
    long markers = 0;
};

TEST_F(DataSyncProxyTest, EachOperationSendsItsMethodPathQueryHeadersAndBody) {
    service.SetSitesJson(R"({"sites": [{"uri": "s1", "name": "Site One"}]})");
    service.SetDataSourcesJson("agent%20one", R"({"datasources": [{"datasourceName": "Sales"}]})");
    const ErrorInformation error(85, {u"Sales", u"boom"}, u"Failed to refresh data source: %s due to %s",
                                 u"Failed to refresh data source: %s due to %s",
                                 boost::posix_time::ptime(boost::gregorian::date(2024, 1, 2)));

    // The calls run in the order of the table below, since recorded requests and expectations are
    // matched by index. Registration comes before the other operations on the agent, and
    // unregistration is last.
    const auto sites = Proxy().GetSites(MakeLogin(u"agent", u"secret"));
    ASSERT_EQ(sites->GetSites().size(), 1u);
    Proxy().RegisterClient(client, u"GMT+0530");
    // The plus sign of "GMT+0530" has to become %2b in the query, where a plain plus is commonly
    // read as a space. In the JSON body of the registration the same text stays as it is.
    const auto dataSources = Proxy().GetDataSources(client, u"GMT+0530");
    ASSERT_EQ(dataSources->Size(), 1u);
    // The id holds a slash and a space to show that it too is encoded as one path segment,
    // "ds%2f1%20x".
    Proxy().DeleteDataSource(client, u"ds/1 x");
    Proxy().ReportError(client, error);
    Proxy().UnregisterClient(client);

    struct Expected {
        const char* method;
        std::string path;
        std::string query;
        std::string body; // JSON, compared as parsed; empty for none
    };
    const std::vector<Expected> expected = {
        {"GET",    "/remoteagentservice/api/1.0/sites/", "",                      ""                              },
        {"POST",   kAgent,                               "",                      R"({"timeZoneId": "GMT+0530"})" },
        {"GET",    kAgent + "/datasources",              "timeZoneId=GMT%2b0530", ""                              },
        {"DELETE", kAgent + "/datasources/ds%2f1%20x",   "",                      ""                              },
        {"PUT",    kAgent + "/error",                    "",                      error.ToJsonText().toStdString()},
        {"DELETE", kAgent,                               "",                      ""                              },
    };
    const auto requests = server.Requests();
    // Asserted, not just expected, because the loop and the checks after it index into the
    // requests.
    ASSERT_EQ(requests.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& request = requests[i];
        SCOPED_TRACE(expected[i].method + std::string(" ") + expected[i].path);
        EXPECT_EQ(request.method, expected[i].method);
        EXPECT_EQ(request.path, expected[i].path);
        EXPECT_EQ(request.query, expected[i].query);
        EXPECT_EQ(OurHeaders(request), (std::vector<std::string>{"Authorization", "Content-Type",
                                                                 "X-Request-Date", "X-Request-ID"}));
        EXPECT_EQ(request.Header("Authorization"), "Basic YWdlbnQ6c2VjcmV0");
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        if (expected[i].body.empty())
            EXPECT_TRUE(request.body.empty());
        else
            EXPECT_EQ(nlohmann::json::parse(request.body), nlohmann::json::parse(expected[i].body));
    }
    // Index 4 is the PUT with the error report, whose body is sent in chunks.
    EXPECT_EQ(requests[4].Header("Transfer-Encoding"), "chunked");
    // Each request needs an id of its own; the first two are compared as a sample.
    EXPECT_NE(requests[0].Header("X-Request-ID"), requests[1].Header("X-Request-ID"));
    EXPECT_EQ(service.DeletedDataSources(), std::vector<std::string>{"ds%2f1%20x"});
    // Six operations give six entries, so each successful request posts exactly one notification.
    EXPECT_EQ(Notifications(), std::vector<std::string>(6, "connection-succeeded"));
}

TEST_F(DataSyncProxyTest, TheRemoteAgentUrlWinsOverTheServiceUrl) {
    StandInHttpServer other;
    RemoteAgentStandIn otherService(other);
    // The service URL points to a port where no answer is expected, so the call can succeed only
    // if the remote agent URL is used.
    settings->SetServiceUrl(u"http://127.0.0.1:9");
    // The slash added at the end must not show up as a double slash in the path, which the check
    // below compares in full.
    settings->SetRemoteAgentServiceUrl(T(other.BaseUrl() + "/"));
    Proxy().GetSites(MakeLogin(u"agent", u"secret"));
    EXPECT_EQ(other.Requests().at(0).path, "/remoteagentservice/api/1.0/sites/");
}

TEST_F(DataSyncProxyTest, DotSegmentsCannotClimbInThePath) {
    // Left as plain dots, "remoteagents/.." could be resolved to the path of the site itself, and
    // the DELETE would then address the site instead of one agent. Encoded as %2e%2e, the name has
    // to reach the server unchanged.
    client.SetClientName(u"..");
    service.RegisterClient("site%2fa", "%2e%2e");
    Proxy().UnregisterClient(client);
    EXPECT_EQ(server.Requests().at(0).path, "/remoteagentservice/api/1.0/sites/site%2fa/remoteagents/%2e%2e");
}

// One row of the outcome table: script prepares the server or the settings, call runs the
// operation, and the remaining fields say what must come out. The type is held by reference
// because type_info cannot be copied; the objects that typeid yields last until the program ends.
// The check is optional and may be null.
struct OutcomeCase {
    const char* name;
    std::function<void(StandInHttpServer&, ServiceConnectionSettings&)> script;
    std::function<void(DataSyncProxy&, const ClientSettings&)> call;
    const std::type_info& raised;
    int category;
    std::vector<std::string> notifications;
    std::function<void(const DataSyncException&)> check;
};

void ScriptDataSources(StandInHttpServer& server, ScriptedResponse response) {
    server.Script("GET", kAgent + "/datasources", std::move(response));
}

// Download and Register share one signature so that a row can name either. The operation matters,
// because the same status can lead to different exceptions.
void Download(DataSyncProxy& proxy, const ClientSettings& client) {
    proxy.GetDataSources(client, u"GMT");
}

void Register(DataSyncProxy& proxy, const ClientSettings& client) {
    proxy.RegisterClient(client, u"GMT");
}

const std::vector<std::string> kNone;

TEST_F(DataSyncProxyTest, OutcomesMapToTheExceptionsTheHandlersActOn) {
    // The notifications tell reachability apart from success. A 200 reply posts
    // "connection-succeeded" even if its body cannot be parsed, a refused connection posts
    // "connection-failed", and the other rows post nothing.
    const std::vector<OutcomeCase> cases = {
        {"401 with an error object",
         [](auto& s, auto&) {
             ScriptDataSources(s, ScriptedResponse::ServiceError(401, "X.UNAUTHORIZED", "no"));
         },                                                                             Download, typeid(ClientIsUnauthorizedException), 5,  kNone,                    nullptr},
        {"401 without an error object",
         [](auto& s, auto&) { ScriptDataSources(s, ScriptedResponse::Json(401, R"({"message": "no"})")); },
         Download,                                                                                                    typeid(DataSyncException),             25, kNone,
         [](const DataSyncException& e) {
             // The status 401 alone is not enough for the unauthorized exception. Without an error
             // object the outcome is the general exception, whose text carries the status and the
             // raw body.
             EXPECT_TRUE(
                 e.GetText().contains(u"Response Code: 401, Response Message: {\"message\": \"no\"}"));
         }                                                                                                                                                                                        },
        {"404 agent not found",
         [](auto& s, auto&) {
             // The error id decides here, not the status: this one yields the exception for an
             // unknown client, while the next row's 404 with another id stays a general web
             // response exception.
             ScriptDataSources(
                 s, ScriptedResponse::ServiceError(404, "remoteagentserviceerrors.agent_not_found", "gone"));
         },                                                                             Download, typeid(ClientIsNotFoundException),     3,  kNone,                    nullptr},
        {"404 with another error id",
         [](auto& s, auto&) {
             ScriptDataSources(s, ScriptedResponse::ServiceError(404, "X.SITE_NOT_FOUND", "site"));
         },                                                                             Download, typeid(DataSyncWebResponseException),  24, kNone,
         [](const DataSyncException& e) {
             const auto& response = dynamic_cast<const DataSyncWebResponseException&>(e);
             EXPECT_EQ(response.GetResponseCode(), 404);
             EXPECT_EQ(response.GetErrorId(), u"X.SITE_NOT_FOUND");
         }                                                                                                                                                                                        },
        {"409 on registration",
         [](auto& s, auto&) {
             // A conflict means a name clash only when registering. The row "409 elsewhere" sends
             // the same reply to a download and gets the general web response exception.
             s.Script("POST", kAgent, ScriptedResponse::ServiceError(409, "X.CONFLICT", "taken"));
         },                                                                             Register, typeid(ClientNameConflictException),   6,  kNone,                    nullptr},
        {"409 on registration without an error object",
         [](auto& s, auto&) { s.Script("POST", kAgent, ScriptedResponse::Text(409, "conflict")); },         Register,
         typeid(DataSyncException),                                                                                                                          25, kNone,                    nullptr},
        {"409 elsewhere",
         [](auto& s, auto&) {
             ScriptDataSources(s, ScriptedResponse::ServiceError(409, "X.CONFLICT", "taken"));
         },                                                                             Download, typeid(DataSyncWebResponseException),  24, kNone,                    nullptr},
        {"500 with an error object",
         [](auto& s, auto&) {
             ScriptedResponse reply =
                 ScriptedResponse::ServiceError(500, "X.INTERNAL", "broken", "at line 7");
             // The response id comes from a header, unlike the other details, which are in the
             // error object. The check below expects both sources combined in one text.
             reply.headers.emplace_back("X-Response-ID", "resp-77");
             ScriptDataSources(s, reply);
         },                                                                             Download, typeid(DataSyncWebResponseException),  24, kNone,
         [](const DataSyncException& e) {
             const auto& response = dynamic_cast<const DataSyncWebResponseException&>(e);
             EXPECT_EQ(response.GetResponseCode(), 500);
             EXPECT_EQ(response.GetStackTrace(), u"at line 7");
             EXPECT_EQ(response.GetResponseId(), u"resp-77");
             EXPECT_TRUE(e.GetText().contains(u"ResponseId: resp-77, ResponseCode: 500, ErrorId: X.INTERNAL, "
                                              u"ErrorMessage: broken, StackTrace: at line 7"));
         }                                                                                                                                                                                        },
        {"500 with a body that is not JSON",
         [](auto& s, auto&) { ScriptDataSources(s, ScriptedResponse::Text(500, "<html>oops</html>")); },
         Download,                                                                                                    typeid(DataSyncException),             25, kNone,                    nullptr},
        {"200 with a body that is not JSON",
         [](auto& s, auto&) { ScriptDataSources(s, ScriptedResponse::Text(200, "not json")); },
         Download,                                                                                                    typeid(DataSyncException),
         0,                                                                                                                                                      {"connection-succeeded"},
         nullptr                                                                                                                                                                                  },
        {"a 3xx reply that is not followed",
         [](auto& s, auto&) { ScriptDataSources(s, ScriptedResponse::Text(304, "")); },                     Download,
         typeid(DataSyncException),                                                                                                                          25, kNone,                    nullptr},
        {"connection refused",
         [](auto&,   auto& caseSettings) {
             // Nothing listens on the port found here, so the connection itself fails. That is
             // reported as a different type and category than a transfer that breaks later.
             caseSettings.SetServiceUrl(
                 T("http://127.0.0.1:" + std::to_string(standin::FindUnusedLoopbackPort())));
         },                                                                               Download,
         typeid(DataSyncConnectionException),
         11,                                                                                                                                                     {"connection-failed"},
         [](const DataSyncException& e) {
             EXPECT_EQ(dynamic_cast<const DataSyncConnectionException&>(e).GetCurlCode(),
                       CURLE_COULDNT_CONNECT);
         }                                                                                                                                                                                        },
        {"a time-out",
         [](auto& s, auto& caseSettings) {
             ScriptedResponse slow = ScriptedResponse::Json(200, "{}");
             // The reply takes 3 seconds while the request may take 1, which leaves a clear margin
             // on a slow machine.
             slow.delay = std::chrono::milliseconds(3000);
             ScriptDataSources(s, slow);
             caseSettings.SetRequestTimeout(boost::posix_time::seconds(1));
         },                                                                             Download, typeid(DataSyncWebException),          15, kNone,
         [](const DataSyncException& e) {
             EXPECT_EQ(dynamic_cast<const DataSyncWebException&>(e).GetCurlCode(), CURLE_OPERATION_TIMEDOUT);
         }                                                                                                                                                                                        },
        {"a redirect loop",
         [](auto& s, auto&) {
             // The target is the requested path itself, so each hop gets the same redirect until
             // the limit on redirects ends the transfer.
             ScriptDataSources(s, ScriptedResponse::Redirect(302, kAgent + "/datasources"));
         },                                                                             Download, typeid(DataSyncWebException),          15, kNone,
         [](const DataSyncException& e) {
             EXPECT_EQ(dynamic_cast<const DataSyncWebException&>(e).GetCurlCode(), CURLE_TOO_MANY_REDIRECTS);
         }                                                                                                                                                                                        },
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        StandInHttpServer caseServer;
        RemoteAgentStandIn caseService(caseServer);
        caseService.RegisterClient("site%2fa", "agent%20one");
        auto caseSettings = SettingsFor(caseServer.BaseUrl());
        c.script(caseServer, *caseSettings);
        // The manager's record grows over all cases, so its length is noted first. After the 200
        // row it holds one entry; the refused connection then starts with 1 and compares only what
        // follows, "connection-failed".
        const std::size_t before = Notifications().size();
        // Built after the script has run, because some scripts change the URL or the time-out.
        DataSyncProxy caseProxy(caseSettings, manager);
        try {
            c.call(caseProxy, client);
            ADD_FAILURE() << "no exception";
        } catch (const DataSyncException& e) {
            // Catching by reference keeps the dynamic type, and typeid compares it exactly. A
            // class derived from the expected one would fail, which a catch clause for that class
            // would not notice.
            EXPECT_EQ(typeid(e), c.raised) << typeid(e).name();
            EXPECT_EQ(e.GetCategory(), c.category) << e.GetText().toStdString();
            if (c.check)
                c.check(e);
        }
        const std::vector<std::string> all = Notifications();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                  c.notifications);
    }
}

TEST_F(DataSyncProxyTest, AnUntrustedCertificateIsAWebFailure) {
    StandInHttpServer tls(standin::TestCertificates::Get().serverByRoot);
    RemoteAgentStandIn tlsService(tls);
    settings->SetServiceUrl(T(tls.BaseUrl()));
    ExpectWebFailureOfGetSites(CURLE_PEER_FAILED_VERIFICATION);
    // The certificate is rejected during the handshake, before any HTTP request is sent, so the
    // server has nothing to count.
    EXPECT_EQ(tls.RequestCount(), 0u);

    // The proxy already exists from the failed call above, so the root added now has to take
    // effect for the next request without creating a new proxy.
    environment.Trust("Root", standin::TestCertificates::Get().rootCertificate);
    EXPECT_NO_THROW(Proxy().GetSites(MakeLogin(u"agent", u"secret")));
    EXPECT_TRUE(tls.Requests().at(0).tls);
}

TEST_F(DataSyncProxyTest, NoRedirectFromHttpsToHttp) {
    // The root is trusted here so that the first request succeeds and the failure can come only
    // from the redirect.
    environment.Trust("Root", standin::TestCertificates::Get().rootCertificate);
    StandInHttpServer tls(standin::TestCertificates::Get().serverByRoot);
    tls.Script("GET", "/remoteagentservice/api/1.0/sites/",
               ScriptedResponse::Redirect(302, server.BaseUrl() + "/remoteagentservice/api/1.0/sites/"));
    settings->SetServiceUrl(T(tls.BaseUrl()));
    ExpectWebFailureOfGetSites(CURLE_UNSUPPORTED_PROTOCOL);
    // One request reached the HTTPS server and none the plain one. The redirect target is a
    // running server that would have counted the request, so the zero shows that the redirect was
    // not followed.
    EXPECT_EQ(tls.RequestCount(), 1u);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(DataSyncProxyTest, PlainHttpToAnotherMachineIsRefusedBeforeSending) {
    // Names under .invalid never resolve. Had the proxy tried to connect, the error would be a
    // failed lookup, so the protocol error shows that the refusal comes first.
    settings->SetServiceUrl(u"http://service.example.invalid");
    ExpectWebFailureOfGetSites(CURLE_UNSUPPORTED_PROTOCOL);
    // A refusal by rule says nothing about the network, so neither kind of connection notification
    // may be posted.
    EXPECT_EQ(Notifications(), kNone);
}

TEST_F(DataSyncProxyTest, ErrorReportOfARefreshCarriesItsRefreshObject) {
    service.RegisterClient("site%2fa", "agent%20one");
    const DataSourceRefreshError error(85, {u"Sales"}, u"f", u"f",
                                       boost::posix_time::ptime(boost::gregorian::date(2024, 3, 4)), u"Sales",
                                       u"sales-uri", RefreshType::Incremental, 19);
    Proxy().ReportError(client, error);
    const auto body = nlohmann::json::parse(service.ErrorReports().at(0));
    // The refresh type travels as upper-case text, whereas the error type stays the number 19
    // given to the constructor.
    EXPECT_EQ(body["datasourceRefreshError"]["refreshType"], "INCREMENTAL");
    EXPECT_EQ(body["datasourceRefreshError"]["errorType"], 19);
}

} // namespace
