/*
 * Checks how connection attributes are hidden, written out and compared, and how a protocol is
 * built from them. The masking tests follow a secret to three places: a connect string, a property
 * map and the log. The construction test runs a null, a throwing and a working factory both with
 * and without a thread, because the caller must see the same outcome either way.
 */
#include "platform/zyndata/Protocol.h"

#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/ConstructProtocolTask.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"

#include <gtest/gtest.h>

namespace {
// Takes over the base constructors and overrides nothing, which is enough because no test here
// runs a query on it.
class SilentProtocol : public Protocol {
public:
    using Protocol::Protocol;
};
} // namespace

TEST(Protocol, SanitizeConnectStringMasksEverySecret) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Keys are matched in any letter case and printed as given, and a secret becomes eight
    // asterisks whatever its length or quoting. The value has to be parsed, not cut at the next
    // semicolon: `{a;b}}c}` is one value, since a doubled brace does not close it. A key that only
    // resembles a secret one, such as KeyFilePath, keeps its value.
    const Case cases[] = {
        {u"DRIVER={PostgreSQL Unicode};SERVER=db;UID=bob;PWD=S3cr3t!;PORT=5432",
         u"DRIVER={PostgreSQL Unicode};SERVER=db;UID=bob;PWD=********;PORT=5432"                                   },
        {u"pwd={a;b}}c};server=x",                                               u"pwd=********;server=x"          },
        {u"Password=\"p;\"\"q\";Data Source=h",                                  u"Password=********;Data Source=h"},
        {u"RefreshToken=rt;ClientSecret=cs;AccessToken=at;OAuthMechanism=1",
         u"RefreshToken=********;ClientSecret=********;AccessToken=********;OAuthMechanism=1"                      },
        {u"KeyFilePath=/k;SecretKey=sk;AccessKey=ak;Key=k",
         u"KeyFilePath=/k;SecretKey=********;AccessKey=********;Key=********"                                      },
 // Extras nest a connect string: its secrets are masked too.
        {u"odbc-connect-string-extras=\"UID=a;PWD=hidden\";server=s",
         u"odbc-connect-string-extras={UID=a;PWD=********};server=s"                                               },
 // An unclosed brace keeps the rest as one value, secrets inside included.
        {u"Extra={x=1;PWD=zz",                                                   u"Extra={x=1;PWD=********}"       },
        {u"no pairs here",                                                       u"no pairs here"                  },
        {u"",                                                                    u""                               },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Protocol::SanitizeConnectString(c.in).toStdString(), TString(c.out).toStdString());
}

TEST(Protocol, RegisteredSecretKeysAreMaskedAndDroppedFromProperties) {
    Protocol::RegisterSecretKey(u"BQ_SERVICE_JSON");
    // Registered in capitals, found in lower case.
    EXPECT_EQ(Protocol::SanitizeConnectString(u"bq_service_json=abc;x=1"),
              TString(u"bq_service_json=********;x=1"));
    const ConnectionAttributes attrs{
        {u"password",        u"p"},
        {u"server",          u"s"},
        {u"BQ_SERVICE_JSON", u"j"}
    };
    // Secrets are removed here, not masked, and that goes for the built-in key as well as the
    // registered one.
    const ConnectionAttributes kept = Protocol::GetConnectionPropertiesWithoutPassword(attrs);
    EXPECT_EQ(kept, (ConnectionAttributes{
                        {u"server", u"s"}
    }));
}

TEST(Protocol, LogConnectionNeverWritesASecret) {
    LogCapture capture;
    // The password holds a semicolon and an equals sign. Written without quotes it would fall into
    // two pairs, and `9=mark` would look like a harmless attribute.
    const ConnectionAttributes attrs{
        {u"class",                      u"test"                  },
        {u"password",                   u"Zq;9=mark"             },
        {u"odbc-connect-string-extras", u"TOKEN=tok123;Timeout=5"}
    };
    auto protocol = MakeRefCnt<SilentProtocol>(attrs);
    protocol->LogConnection();
    // Without this the loop below would also pass on an empty log.
    ASSERT_TRUE(capture.Contains(u"Connecting: "));
    for (const auto& line : capture.Lines()) {
        // Both halves of the password are looked for, since a mask that stopped at the semicolon
        // would hide the first and show the second.
        EXPECT_FALSE(line.text.contains(u"Zq")) << line.text.toStdString();
        EXPECT_FALSE(line.text.contains(u"mark")) << line.text.toStdString();
        EXPECT_FALSE(line.text.contains(u"tok123")) << line.text.toStdString();
    }
    // Masking the nested token must leave its neighbour readable.
    EXPECT_TRUE(capture.Contains(u"Timeout=5"));
}

TEST(Protocol, OleDbKeyValuePairQuotesAndDoubles) {
    // A plain value stays bare. One with a semicolon, a quote or a space at its edge is wrapped in
    // double quotes, and a quote inside is doubled.
    EXPECT_EQ(Protocol::FormatKeyValuePair(u"A", u"plain"), TString(u"A=plain"));
    EXPECT_EQ(Protocol::FormatKeyValuePair(u"A", u"x;\"y"), TString(u"A=\"x;\"\"y\""));
    EXPECT_EQ(Protocol::FormatKeyValuePair(u"A", u" edge"), TString(u"A=\" edge\""));
}

TEST(ConstructProtocolTask, NullIsAConnectFailureAndExceptionsPassThrough) {
    const ConnectionAttributes attrs{
        {u"class", u"nothing"}
    };
    // With a thread, an exception has to be carried back to the caller, so each outcome is checked
    // in both modes.
    for (bool onThread : {false, true}) {
        try {
            ConstructProtocolTask::NewProtocol([](const ConnectionAttributes&) { return ProtocolRef(); },
                                               attrs, onThread);
            FAIL() << "no exception";
        } catch (const DataSourceException& e) {
            // A null result becomes an exception whose first message names the class from the
            // attributes.
            EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnableToConnect);
            EXPECT_TRUE(e.GetMessages().front().contains(u"nothing"));
        }
        try {
            ConstructProtocolTask::NewProtocol(
                [](const ConnectionAttributes&) -> ProtocolRef {
                    throw DataSourceException(u"bad password", DataSourceExceptionType::IncorrectPassword);
                },
                attrs, onThread);
            FAIL() << "no exception";
        } catch (const DataSourceException& e) {
            // The factory's own type must survive: turned into UnableToConnect, a wrong password
            // could not be told from an unreachable server.
            EXPECT_EQ(e.GetType(), DataSourceExceptionType::IncorrectPassword);
        }
        ProtocolRef made = ConstructProtocolTask::NewProtocol(
            [](const ConnectionAttributes& a) -> ProtocolRef { return MakeRefCnt<SilentProtocol>(a); }, attrs,
            onThread);
        EXPECT_EQ(made->GetConnectionAttribute(u"class"), TString(u"nothing"));
    }
}

TEST(ProtocolBase, MatchesWhenEveryNonEmptyAttributeAgrees) {
    const ConnectionAttributes a{
        {u"server", u"s"},
        {u"port",   u"" }
    };
    // The empty port counts as not given, so it does not stand against a map without one.
    EXPECT_TRUE(ProtocolBase::MatchesConnectionAttr(a, {
                                                           {u"server", u"s"}
    }));
    EXPECT_FALSE(ProtocolBase::MatchesConnectionAttr(a, {
                                                            {u"server", u"t"}
    }));
    // A value on one side only is a difference: `a` has no dbname, so asking for d fails although
    // the server agrees.
    EXPECT_FALSE(ProtocolBase::MatchesConnectionAttr(a, {
                                                            {u"server", u"s"},
                                                            {u"dbname", u"d"}
    }));
}
