// The OAuth secrets of the Google connectors leave the attributes and the extras; the writers keep
// them only with secure information.

#include "connectors/formatters/GoogleSecretAttributes.h"

#include "FormatterFixture.h"
#include "platform/zynmixins/ODBCConstants.h"

namespace {

// Follows the OAuth secrets from the function that separates them, through the two maskers that
// clean a connection's attributes, to the text of the writers. The extras attribute named here
// holds key=value pairs divided by semicolons, so a secret can sit inside it as well as in an
// attribute of its own, and the tests plant secrets in both places. In the writer tests the secret
// values start with "S3cret", so one search of the text finds any that got through.
const TString kExtras = ODBCConstants::attrODBCConnectStringExtras;

TEST(MaskSecretConnectionAttributes, TidiesAdjacentSeparatorsInOnePassAndOneLeadingSeparator) {
    // ";;;" becomes ";;" (one pass), which leaves an empty pair the parse skips.
    ConnectionAttributes extras;
    ConnectionAttributes found;
    // The first argument is only read. What remains of the extras goes to the second and the
    // secrets go to the third.
    MaskSecretConnectionAttributes(
        {
            {kExtras, u";;REFRESHTOKEN=r1;;;Timeout=5"}
    },
        extras, found);
    EXPECT_EQ(found, (ConnectionAttributes{
                         {u"REFRESHTOKEN", u"r1"}
    }));
    // The remainder is stored as a string under the extras key, here without a separator at either
    // end.
    EXPECT_EQ(LookupString(extras, kExtras), u"Timeout=5");
}

// The client id is given twice with different values, and the one inside the extras must win.
TEST(MaskSecretConnectionAttributes, TakesAKeyFromTheExtrasBeforeTheAttributes) {
    ConnectionAttributes extras;
    ConnectionAttributes found;
    MaskSecretConnectionAttributes(
        {
            {kExtras,         u"ClientId=from-extras"},
            {u"CLIENTID",     u"from-attributes"     },
            {u"CLIENTSECRET", u"s1"                  },
            {u"Catalog",      u"proj"                }
    },
        extras, found);
    // Keys are matched whatever their case and come back in upper case: "ClientId" as CLIENTID and
    // "Catalog" as CATALOG.
    EXPECT_EQ(found, (ConnectionAttributes{
                         {u"CLIENTID",     u"from-extras"},
                         {u"CLIENTSECRET", u"s1"         },
                         {u"CATALOG",      u"proj"       }
    }));
    EXPECT_EQ(extras.count(u"ClientId"), 0u);
}

// A value of asterisks is a placeholder. It must not be reported as a secret, nor may its key stay
// behind in the extras.
TEST(MaskSecretConnectionAttributes, AMaskedValueIsNoSecret) {
    ConnectionAttributes extras;
    ConnectionAttributes found;
    MaskSecretConnectionAttributes(
        {
            {kExtras, u"REFRESHTOKEN=********;CLIENTSECRET=********"}
    },
        extras, found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(extras.count(u"REFRESHTOKEN"), 0u);
    EXPECT_EQ(extras.count(u"CLIENTSECRET"), 0u);
}

TEST(MaskBigQuerySecretAttributes, ATokenOnlyInsideTheExtrasLeavesTheAttributesToo) {
    ConnectionAttributes attrs{
        {u"class", u"bigquery"                  },
        {kExtras,  u"REFRESHTOKEN=tok;Timeout=9"}
    };
    // The attributes are changed in place and the secrets come back as a separate map, so both
    // have to be checked.
    const ConnectionAttributes secrets = MaskBigQuerySecretAttributes(attrs);
    EXPECT_EQ(LookupString(secrets, u"REFRESHTOKEN"), u"tok");
    EXPECT_EQ(attrs.count(u"REFRESHTOKEN"), 0u);
    EXPECT_EQ(attrs[kExtras], u"Timeout=9");
    // Every secret key comes back, empty when absent.
    EXPECT_EQ(secrets.count(u"CLIENTSECRET"), 1u);
    EXPECT_EQ(LookupString(secrets, u"CLIENTSECRET"), TString());
}

TEST(MaskGoogleAnalyticsSecretAttributes, LeavesNoSecretKeyWhetherPresentOrNot) {
    ConnectionAttributes attrs{
        {u"class",        u"google-analytics"},
        {u"REFRESHTOKEN", u"tok"             },
        {u"profile-id",   u"7"               }
    };
    const ConnectionAttributes secrets = MaskGoogleAnalyticsSecretAttributes(attrs);
    // Comparing the whole map also shows that no empty entries were added for the secret keys that
    // were absent from the start.
    EXPECT_EQ(attrs, (ConnectionAttributes{
                         {u"class",      u"google-analytics"},
                         {u"profile-id", u"7"               }
    }));
    EXPECT_EQ(LookupString(secrets, u"REFRESHTOKEN"), u"tok");

    // The normaliser drops the secret from the attributes it is given, even when the connection
    // element carries no attributes at all.
    ConnectionAttributes normalised{
        {u"CLIENTSECRET", u"s"       },
        {u"metrics",      u"ga:users"}
    };
    GoogleAnalyticsFormatter::NormaliseConnection(DOMElement(u"connection"), normalised);
    EXPECT_EQ(normalised, (ConnectionAttributes{
                              {u"metrics", u"ga:users"}
    }));
}

struct GoogleRow {
    const char* name;
    Writer writer;
    const char16_t* classAttr;
};

class GoogleWriters : public ::testing::TestWithParam<GoogleRow> {};

// Each secret value is distinct, and two of the keys appear both as attributes and inside the
// extras, once in another case. The project and the timeout are ordinary values that show what has
// to be kept.
ConnectionAttributes SecretAttributes(const GoogleRow& row) {
    return {
        {u"class",        row.classAttr                                               },
        {u"project",      u"p1"                                                       },
        {u"REFRESHTOKEN", u"S3cret-refresh"                                           },
        {u"CLIENTID",     u"S3cret-client"                                            },
        {u"CLIENTSECRET", u"S3cret-secret"                                            },
        {kExtras,         u"REFRESHTOKEN=S3cret-extra;ClientSecret=S3cret-2;Timeout=5"}
    };
}

TEST_P(GoogleWriters, WithoutSecureInformationNoSecretIsWritten) {
    const GoogleRow& row = GetParam();
    const TString text = WriteConnection(row.writer, *MakeConnection(SecretAttributes(row)));
    // One search covers the attributes and the extras alike, and the text is printed on failure to
    // show where the secret remained.
    EXPECT_FALSE(text.contains(u"S3cret")) << text.toStdString();
    const ConnectionAttributes written = ReadConnectionAttributes(text);
    EXPECT_EQ(LookupString(written, u"project"), u"p1");
    // The input has no such attribute; the writer adds it, with or without secure information.
    EXPECT_EQ(LookupString(written, u"oauth-client"), u"server-custom");
    // The key itself must be gone, not merely left with an empty value.
    EXPECT_EQ(written.count(u"REFRESHTOKEN"), 0u);
}

TEST_P(GoogleWriters, WithSecureInformationSecretsAndExtrasStayAsTheyAre) {
    const GoogleRow& row = GetParam();
    WriteOptions secure;
    secure.secure = true;
    // Starts from the same attributes the connection is built from, so anything lost, added or
    // rewritten makes the maps differ. That includes the extras, which must keep their secrets,
    // order and case.
    ConnectionAttributes expected = SecretAttributes(row);
    expected[u"oauth-client"] = u"server-custom";
    EXPECT_EQ(
        ReadConnectionAttributes(WriteConnection(row.writer, *MakeConnection(SecretAttributes(row)), secure)),
        expected);
}

INSTANTIATE_TEST_SUITE_P(
    BothConnectors, GoogleWriters,
    ::testing::Values(GoogleRow{"BigQuery", &BigQueryFormatter::OutputConnection, u"bigquery"},
                      GoogleRow{"GoogleAnalytics", &GoogleAnalyticsFormatter::OutputConnection,
                                u"google-analytics"}),
    [](const ::testing::TestParamInfo<GoogleRow>& param) { return std::string(param.param.name); });

// No secret has an attribute of its own here, so a writer that looked only at the attributes would
// let the token through in the extras.
TEST(BigQueryFormatter, SecretsOnlyInsideTheExtrasAreTakenOutAndTheRestIsKept) {
    const TString text =
        WriteConnection(&BigQueryFormatter::OutputConnection,
                        *MakeConnection({
                            {u"class", u"bigquery"                               },
                            {kExtras,  u"REFRESHTOKEN=S3cret-only-here;Timeout=5"}
    }));
    EXPECT_FALSE(text.contains(u"S3cret"));
    EXPECT_EQ(ReadConnectionAttributes(text)[kExtras], u"Timeout=5");
}

} // namespace
