#include "HttpTestSupport.h"
#include "datasync/client/HttpHeaders.h"
#include "datasync/client/HttpRequestData.h"
#include "datasync/client/ProxyServer.h"
#include "datasync/common/DataSyncException.h"
#include "datasync/common/UuidText.h"
#include "support/http/StandInHttpServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <regex>

using namespace DataSync;
using standin::ScriptedResponse;
using standin::StandInHttpServer;

namespace {

boost::uuids::uuid FixedId() {
    boost::uuids::uuid id{};
    for (std::size_t i = 0; i < 16; ++i)
        id.data[i] = static_cast<std::uint8_t>(i * 17);
    return id;
}

class HttpRequestTest : public ::testing::Test {
protected:
    HttpRequestBuilder Builder(HttpMethod method, const std::string& path) {
        HttpRequestBuilder builder;
        builder.SetRequestId(FixedId())
            .SetMethod(method)
            .SetUrl(T(server.BaseUrl() + path))
            .SetProxyServer(std::make_shared<ProxyServer>())
            .SetLoginInformation(*login)
            .SetConnectionTimeout(5'000'000)
            .SetRequestTimeout(10'000'000);
        return builder;
    }

    HttpTestEnvironment environment;
    StandInHttpServer server;
    std::unique_ptr<ClientLoginInformation> login = MakeLogin(u"agent@example.com", u"pa:ss wörd");
};

TEST(HttpRequestData, FillsReadsInPiecesAndIgnoresEmptyInput) {
    HttpRequestData data;
    EXPECT_EQ(data.Fill(nullptr, 4), 0u);
    EXPECT_EQ(data.Fill("abc", 0), 0u);
    char piece[4] = {};
    EXPECT_EQ(data.Read(piece, sizeof(piece)), 0u);

    EXPECT_EQ(data.FillText(u"h\u00e9llo"), 6u); // UTF-8
    EXPECT_EQ(data.Read(piece, 4), 4u);
    EXPECT_EQ(std::string(piece, 4), "h\xc3\xa9l");
    EXPECT_EQ(data.Read(piece, 4), 2u);
    EXPECT_EQ(data.Read(piece, 4), 0u);
    EXPECT_EQ(data.FillText(u""), 0u);
    EXPECT_EQ(data.Size(), 6u);
    EXPECT_EQ(data.Fill("xy", 2), 2u); // refilling rewinds
    EXPECT_EQ(data.Read(piece, 4), 2u);
}

TEST(HttpHeaders, DateIsUtcWithoutFractionOrZone) {
    HttpHeaders headers;
    headers.SetRequestDate(1437383103); // 2015-07-20 09:05:03 UTC
    EXPECT_EQ(headers[u"X-Request-Date"], u"2015-07-20T09:05:03");
}

TEST(HttpHeaders, UnknownContentTypeIsRefused) {
    HttpHeaders headers;
    EXPECT_THROW(headers.SetContentType(static_cast<ContentType>(3)), DataSyncException);
    headers.SetContentType(ContentType::OctetStream);
    EXPECT_EQ(headers[u"Content-Type"], u"application/octet-stream");
}

TEST_F(HttpRequestTest, SendsTheFourHeadersInNameOrder) {
    server.Script("GET", "/h", ScriptedResponse::Json(200, "{}"));
    const HttpReply reply = Send(Builder(HttpMethod::GET, "/h"));
    ASSERT_EQ(reply.curlCode, 0) << reply.errorText.toStdString();
    EXPECT_EQ(reply.status, 200);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    std::vector<std::string> ours;
    for (const std::string& name : requests[0].HeaderNames())
        if (name == "Authorization" || name == "Content-Type" || name == "X-Request-Date" ||
            name == "X-Request-ID")
            ours.push_back(name);
    EXPECT_EQ(ours,
              (std::vector<std::string>{"Authorization", "Content-Type", "X-Request-Date", "X-Request-ID"}));
    // Base64 of the UTF-8 of "agent@example.com:pa:ss wörd".
    EXPECT_EQ(requests[0].Header("Authorization"), "Basic YWdlbnRAZXhhbXBsZS5jb206cGE6c3Mgd8O2cmQ=");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].Header("X-Request-ID"), UuidToTString(FixedId()).toStdString());
    EXPECT_TRUE(std::regex_match(requests[0].Header("X-Request-Date"),
                                 std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})")));
}

TEST_F(HttpRequestTest, EmptyCredentialsStillSendTheBasicValueOfTheLoneColon) {
    server.Script("GET", "/h", ScriptedResponse::Json(200, "{}"));
    login = MakeEmptyClientLoginInformation();
    ASSERT_EQ(Send(Builder(HttpMethod::GET, "/h")).curlCode, 0);
    EXPECT_EQ(server.Requests().at(0).Header("Authorization"), "Basic Og==");
}

TEST_F(HttpRequestTest, PostSendsTheBodyWhole) {
    server.Script("POST", "/p", ScriptedResponse::Json(201, "{\"ok\": true}"));
    const HttpReply reply = Send(Builder(HttpMethod::POST, "/p").SetBody(u"{\"timeZoneId\": \"GMT+0530\"}"));
    ASSERT_EQ(reply.curlCode, 0);
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body, u"{\"ok\": true}");
    const auto request = server.Requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "{\"timeZoneId\": \"GMT+0530\"}");
    EXPECT_EQ(request.Header("Content-Length"), "26");
}

TEST_F(HttpRequestTest, PutSendsTheBodyChunkedAfterExpectContinue) {
    server.Script("PUT", "/u", ScriptedResponse::Json(200, "{}"));
    std::u16string big(5000, u'x');
    const HttpReply reply =
        Send(Builder(HttpMethod::PUT, "/u").SetBody(TString(u"{\"a\": \"") + TString(big) + u"\"}"));
    ASSERT_EQ(reply.curlCode, 0) << reply.errorText.toStdString();
    const auto request = server.Requests().at(0);
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.Header("Transfer-Encoding"), "chunked");
    EXPECT_EQ(request.Header("Expect"), "100-continue");
    EXPECT_EQ(request.body.size(), 5000u + 9u);
    // The header text holds the interim reply and the final one.
    EXPECT_TRUE(reply.headerText.contains(u"HTTP/1.1 100 Continue"));
}

TEST_F(HttpRequestTest, GetAndDeleteCarryNoBodyEvenWhenOneWasGiven) {
    server.Script("GET", "/g", ScriptedResponse::Json(200, "{}"));
    server.Script("DELETE", "/d", ScriptedResponse::Json(200, "{}"));
    ASSERT_EQ(Send(Builder(HttpMethod::GET, "/g").SetBody(u"ignored")).curlCode, 0);
    ASSERT_EQ(Send(Builder(HttpMethod::DELETE, "/d").SetBody(u"ignored")).curlCode, 0);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_TRUE(request.body.empty()) << request.method;
        EXPECT_FALSE(request.HasHeader("Content-Length") && request.Header("Content-Length") != "0");
    }
    EXPECT_EQ(requests[1].method, "DELETE");
}

TEST_F(HttpRequestTest, AnyStatusIsNoFailureOfTheTransfer) {
    server.Script("GET", "/e", ScriptedResponse::Text(503, "busy"));
    const HttpReply reply = Send(Builder(HttpMethod::GET, "/e"));
    EXPECT_EQ(reply.curlCode, 0);
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.body, u"busy");
}

TEST_F(HttpRequestTest, UnscriptedRoutesAnswer501) {
    const HttpReply reply = Send(Builder(HttpMethod::GET, "/nothing"));
    EXPECT_EQ(reply.status, 501);
}

TEST_F(HttpRequestTest, ResponseHeaderLookupTakesOnlyTwoTokenLines) {
    ScriptedResponse response = ScriptedResponse::Json(200, "{}");
    response.headers = {
        {"X-Response-ID", "r-1"      },
        {"X-Plain",       "one"      },
        {"X-Spaced",      "two words"}
    };
    server.Script("GET", "/r", response);
    const HttpReply reply = Send(Builder(HttpMethod::GET, "/r"));
    ASSERT_EQ(reply.curlCode, 0);
    EXPECT_EQ(reply.request->GetResponseHeader(u"x-plain"), u"one\r"); // the line end stays
    EXPECT_EQ(reply.request->GetResponseHeader(u"X-Spaced"), u"");     // three tokens
    // "Content-Type: application/json; charset=utf-8" would be three tokens as well.
    EXPECT_EQ(reply.request->GetResponseHeader(u"missing"), u"");
    EXPECT_EQ(reply.request->GetResponseId(), u"r-1");
}

TEST_F(HttpRequestTest, FollowsRedirectsUpToTheLimit) {
    server.Script("GET", "/a", ScriptedResponse::Redirect(302, "/b"));
    server.Script("GET", "/b", ScriptedResponse::Redirect(301, "/c"));
    server.Script("GET", "/c", ScriptedResponse::Json(200, "{\"at\": \"c\"}"));
    const HttpReply followed = Send(Builder(HttpMethod::GET, "/a"));
    EXPECT_EQ(followed.curlCode, 0);
    EXPECT_EQ(followed.body, u"{\"at\": \"c\"}");

    server.Script("GET", "/loop", ScriptedResponse::Redirect(302, "/loop"));
    const HttpReply looping = Send(Builder(HttpMethod::GET, "/loop").SetMaxRedirects(3));
    EXPECT_EQ(looping.curlCode, CURLE_TOO_MANY_REDIRECTS);
    EXPECT_FALSE(looping.errorText.isEmpty());
}

TEST_F(HttpRequestTest, PostStaysPostAfterARedirect) {
    server.Script("POST", "/old", ScriptedResponse::Redirect(302, "/new"));
    server.Script("POST", "/new", ScriptedResponse::Json(200, "{}"));
    ASSERT_EQ(Send(Builder(HttpMethod::POST, "/old").SetBody(u"{}")).curlCode, 0);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, "{}");
}

TEST_F(HttpRequestTest, PathIsSentAsIs) {
    server.Script("GET", "/x/%2e%2e/y%2fz/../w", ScriptedResponse::Json(200, "{}"));
    ASSERT_EQ(Send(Builder(HttpMethod::GET, "/x/%2e%2e/y%2fz/../w?q=%20")).curlCode, 0);
    const auto request = server.Requests().at(0);
    EXPECT_EQ(request.path, "/x/%2e%2e/y%2fz/../w");
    EXPECT_EQ(request.query, "q=%20");
}

TEST_F(HttpRequestTest, CredentialsGoOverPlainHttpOnlyToThisMachine) {
    HttpRequestBuilder remote = Builder(HttpMethod::GET, "/h");
    remote.SetUrl(u"http://service.example.invalid/h");
    const HttpReply refused = Send(remote);
    EXPECT_EQ(refused.curlCode, CURLE_UNSUPPORTED_PROTOCOL); // refused before any name look-up

    server.Script("GET", "/h", ScriptedResponse::Json(200, "{}"));
    HttpRequestBuilder local = Builder(HttpMethod::GET, "/h");
    local.SetUrl(T("http://localhost:" + std::to_string(server.Port()) + "/h"));
    EXPECT_EQ(Send(local).curlCode, 0);
}

TEST_F(HttpRequestTest, TimesOutInWholeSeconds) {
    ScriptedResponse slow = ScriptedResponse::Json(200, "{}");
    slow.delay = std::chrono::milliseconds(3000);
    server.Script("GET", "/slow", slow);
    const HttpReply reply = Send(Builder(HttpMethod::GET, "/slow").SetRequestTimeout(1'999'999)); // 1 s
    EXPECT_EQ(reply.curlCode, CURLE_OPERATION_TIMEDOUT);
}

TEST_F(HttpRequestTest, ConnectionRefusedIsACurlCode) {
    HttpRequestBuilder builder = Builder(HttpMethod::GET, "/");
    builder.SetUrl(T("http://127.0.0.1:" + std::to_string(standin::FindUnusedLoopbackPort()) + "/"));
    const HttpReply reply = Send(builder);
    EXPECT_EQ(reply.curlCode, CURLE_COULDNT_CONNECT);
    EXPECT_FALSE(reply.errorText.isEmpty());
}

TEST(LoopbackHost, OnlyThisMachineCounts) {
    struct Case {
        const char* host;
        bool loopback;
    };
    for (const Case& c : {
             Case{"localhost",         true },
             Case{"LocalHost",         true },
             Case{"127.0.0.1",         true },
             Case{"127.8.9.10",        true },
             Case{"[::1]",             true },
             Case{"::1",               true },
             Case{"128.0.0.1",         false},
             Case{"localhost.example", false},
             Case{"10.0.0.1",          false},
             Case{"",                  false},
             Case{"[::2]",             false}
    })
        EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
}

} // namespace
