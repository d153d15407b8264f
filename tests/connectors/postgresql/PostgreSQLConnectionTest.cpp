// The PostgreSQL connection over a scripted protocol: capabilities, the dialect chosen by the server
// version, capability 330, the connect failure, the server collation and the keychain extractor.
#include "connectors/postgresql/PostgreSQLConnection.h"

#include "connectors/postgresql/PostgreSQL73Dialect.h"
#include "connectors/postgresql/PostgreSQL82Dialect.h"
#include "connectors/postgresql/PostgreSQL83Dialect.h"
#include "connectors/postgresql/PostgreSQL90Dialect.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/BufferedTupleSource.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/Query.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

// Tests the PostgreSQL connection against a protocol that takes its answers from the connection
// attributes. A test chooses the server version, the collation or a login failure by filling in
// the map it hands to the connection. The fixture registers the scripted protocol under the
// PostgreSQL class once, before its tests run, so Connect and LoadMetadata reach it by the
// ordinary route. The checks then compare the state of the connection before and after these
// calls.
const TString kClass(PostgreSQLConstants::valueClassAttr);
constexpr const char16_t* kVersionAttr = u"test-server-version";
constexpr const char16_t* kCollateAttr = u"test-lc-collate";
constexpr const char16_t* kFailAttr = u"test-fail";

// Answers SHOW lc_collate from an attribute, fails when asked to, and accepts every command.
class ScriptedProtocol : public Protocol {
public:
    // Any non-empty failure attribute makes construction throw, so no protocol comes into being.
    // The version is set here because Connect picks its dialect from it as soon as the protocol
    // exists.
    explicit ScriptedProtocol(const ConnectionAttributes& attrs) : Protocol(attrs) {
        if (!LookupString(attrs, kFailAttr).empty())
            throw DataSourceException(u"server refused the login",
                                      DataSourceExceptionType::IncorrectPassword);
        SetServerVersionString(LookupString(attrs, kVersionAttr));
    }

protected:
    TupleSourceRef RunQueryImpl(const Query& query, const MetadataRecordList& columns) override {
        // The comparison covers the whole text, quotes included. Other queries get a null source
        // without an error.
        if (query.GetQueryString() != u"show \"lc_collate\"")
            return {};
        const TString collate = GetConnectionAttribute(kCollateAttr);
        if (collate == u"fail")
            throw DataSourceException(u"permission denied", DataSourceExceptionType::InsufficientPermissions);
        std::vector<TupleRef> rows;
        // An empty attribute gives a result without rows, which differs from both the null source
        // above and the exception.
        if (!collate.empty())
            rows.push_back(MakeRefCnt<Tuple>(std::vector<DataValue>{DataValue::MakeString(collate)}));
        return MakeRefCnt<BufferedTupleSource>(columns, rows);
    }
};

class PostgreSQLConnectionTest : public testing::Test {
protected:
    // This runs once for the suite. It must come before the first Connect, which finds the
    // scripted protocol through the registration.
    static void SetUpTestSuite() {
        Protocol::RegisterProtocol(
            kClass,
            [](const ConnectionAttributes& attrs) -> ProtocolRef {
                return MakeRefCnt<ScriptedProtocol>(attrs);
            },
            nullptr, nullptr, nullptr);
    }

    // The class attribute is left out on purpose: the connection's constructor fills it in. The
    // default collation is empty, so SHOW lc_collate then returns no row.
    static RefCntPtr<PostgreSQLConnection> Make(const TString& version, const TString& collate = {}) {
        return MakeRefCnt<PostgreSQLConnection>(ConnectionAttributes{
            {u"server",    u"db.example"},
            {kVersionAttr, version      },
            {kCollateAttr, collate      }
        });
    }
};

struct VersionCase {
    const char16_t* version;
    // The state of feature flag 119 for the case. It decides both split capabilities before
    // connecting, but just the left one afterwards.
    bool splitFlag;
    // A function with a common return type is stored because a pointer to a function returning a
    // derived dialect doesn't convert to this type. The small wrappers below do that conversion.
    const BaseDialect* (*dialect)();
    bool from90;
};

const BaseDialect* Base() {
    return PostgreSQLDialect::Singleton();
}
const BaseDialect* D73() {
    return PostgreSQL73Dialect::Singleton();
}
const BaseDialect* D82() {
    return PostgreSQL82Dialect::Singleton();
}
const BaseDialect* D83() {
    return PostgreSQL83Dialect::Singleton();
}
const BaseDialect* D90() {
    return PostgreSQL90Dialect::Singleton();
}

TEST_F(PostgreSQLConnectionTest, ConnectPicksTheDialectOfTheServerVersionAndSplitsFromTheRightFrom90) {
    // The versions lie at and between the thresholds: 8.1.5 still gets the 7.3 dialect, and 8.2.0
    // is the first to get the next one. The last entry checks that text after the number doesn't
    // disturb the parsing.
    const VersionCase cases[] = {
        {u"7.2.9",                        false, Base, false},
        {u"7.3.0",                        false, D73,  false},
        {u"8.1.5",                        true,  D73,  false},
        {u"8.2.0",                        false, D82,  false},
        {u"8.2.9",                        true,  D82,  false},
        {u"8.3.0",                        false, D83,  false},
        {u"8.4.1",                        true,  D83,  false},
        {u"9.0.0",                        false, D90,  true },
        {u"9.4.1",                        true,  D90,  true },
        {u"15.5 (Debian 15.5-0+deb12u1)", false, D90,  true },
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(TString(c.version).toStdString());
        FeatureFlagsScope flags;
        // The flag has to be set before the connection is made, because the capabilities are
        // already checked before Connect.
        flags.Set(119, c.splitFlag);
        EXPECT_EQ(PostgreSQLDialectByVersion(VersionNumber(c.version, u'.', u'-')), c.dialect());

        auto connection = Make(c.version);
        // Until the server version is known, the connection works with the base dialect.
        EXPECT_EQ(connection->GetBaseDialect(), Base());
        EXPECT_EQ(connection->IsCapabilityDefined(CAP_SUPPORTS_SPLIT_FROM_LEFT), c.splitFlag);
        EXPECT_EQ(connection->IsCapabilityDefined(CAP_SUPPORTS_SPLIT_FROM_RIGHT), c.splitFlag);

        LogCapture log;
        connection->Connect();
        EXPECT_EQ(connection->GetBaseDialect(), c.dialect());
        EXPECT_EQ(connection->HasCapability(CAP_SUPPORTS_SPLIT_FROM_LEFT), c.splitFlag);
        // Once connected, splitting from the right follows the version and not the flag: 9.0.0 has
        // it with the flag off, and 8.4.1 lacks it with the flag on.
        EXPECT_EQ(connection->HasCapability(CAP_SUPPORTS_SPLIT_FROM_RIGHT), c.from90);
        EXPECT_TRUE(log.Contains(TString(u"Connected to Postgres version \"") + c.version +
                                 u"\", recognized as \"" +
                                 VersionNumber(c.version, u'.', u'-').GetAsString() + u"\""));
        // The scripted server accepts the probes.
        EXPECT_TRUE(connection->HasCapability(CAP_CREATE_TEMP_TABLES));
        EXPECT_TRUE(connection->HasCapability(CAP_SELECT_INTO));
    }
}

TEST_F(PostgreSQLConnectionTest, ConstructorSetsTheCapabilityTable) {
    auto connection = Make(u"9.4.1");
    EXPECT_EQ(connection->GetConnectionAttribute(u"class"), kClass);
    // These capabilities come from the constructor alone; Connect isn't called in this test.
    for (int on : {9, 20, 21, 22, 28, 48, 49, 58, 62, 69, 74, 75, 72, 63, 65, 66})
        EXPECT_TRUE(connection->HasCapability(on)) << on;
    for (int off : {11, 27, 41, 83, 85, 87}) {
        // Being defined and being false are separate facts: the constructor has to enter these as
        // switched off, not just leave them out.
        EXPECT_TRUE(connection->IsCapabilityDefined(off)) << off;
        EXPECT_FALSE(connection->HasCapability(off)) << off;
    }
}

TEST_F(PostgreSQLConnectionTest, ConnectFailureNamesTheServerAndKeepsTheCause) {
    auto connection = MakeRefCnt<PostgreSQLConnection>(ConnectionAttributes{
        {u"server",    u"db.example"},
        {kVersionAttr, u"9.4.1"     },
        {kFailAttr,    u"1"         }
    });
    try {
        connection->Connect();
        FAIL() << "connected";
    } catch (const DataSourceException& e) {
        EXPECT_EQ(e.GetType(), DataSourceExceptionType::IncorrectPassword);
        // The collated text holds the whole chain: the outer message that names the server and the
        // protocol's own message as its cause. The type stays that of the original failure.
        const TString messages = e.CollateMessagesForLog();
        EXPECT_TRUE(messages.contains(LookupTFmtStr(3926).arg(u"db.example").ToString()))
            << messages.toStdString();
        EXPECT_TRUE(messages.contains(u"server refused the login")) << messages.toStdString();
    }
    // A failed connect leaves the object as it was before: not connected and still on the base
    // dialect.
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(connection->GetBaseDialect(), Base());
}

TEST_F(PostgreSQLConnectionTest, ServerCollationComesFromLcCollateAndFallsBackToEnUs) {
    // The expected value is built without the encoding suffix, so the test also shows that
    // ".UTF-8" plays no part in recognizing the locale.
    const Collation german = PostgreSQLDialect::Singleton()->CollationFromLocale(u"de_DE");
    const Collation english = PostgreSQLDialect::Singleton()->CollationFromLocale(u"en-US");

    auto connection = Make(u"9.4.1", u"de_DE.UTF-8");
    EXPECT_TRUE(connection->GetCollation().IsUnknown());
    LogCapture log;
    MetadataRecordList columns;
    // The collation is fetched here, without an explicit Connect, and stays unknown until then.
    connection->LoadMetadata(columns);
    EXPECT_EQ(connection->GetCollation(), german);
    EXPECT_TRUE(log.Contains(u"server variable \"lc_collate\" = \"de_DE.UTF-8\""));
    EXPECT_TRUE(log.Contains(u"Server collation \"de_DE.UTF-8\" recognized as " + german.GetDescription()));
    // A clone carries the collation along.
    EXPECT_EQ(connection->Clone()->GetCollation(), german);

    auto failing = Make(u"9.4.1", u"fail");
    // Clearing drops the lines of the first connection, so that the warning count below concerns
    // the failing one alone.
    log.Clear();
    failing->LoadMetadata(columns);
    // The exception from the query doesn't leave LoadMetadata; it becomes a single warning and the
    // en-US collation.
    EXPECT_EQ(failing->GetCollation(), english);
    const auto warnings = log.LinesAt(3);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, TString(u"PostgreSQLConnection:  Unable to discover collation."));
}

TEST_F(PostgreSQLConnectionTest, ShowServerVariableWithoutARowGivesTheSpecialValue) {
    auto connection = Make(u"9.4.1");
    // No collation was scripted, so the query returns no row and the result is a NULL that still
    // carries the requested type.
    const DataValue value = connection->ShowServerVariable(u"lc_collate", DT_STRING);
    EXPECT_TRUE(value.IsNull());
    EXPECT_EQ(value.GetType(), DT_STRING);
    EXPECT_EQ(connection->GetTestV1TablePrefix(), TString(u"public"));
}

TEST_F(PostgreSQLConnectionTest, KeychainExtractorTakesOutProtocolAndSSLKeys) {
    ConnectionAttributes attrs = {
        {u"class",                                        kClass       },
        {u"server",                                       u"db.example"},
        {TString(DataConnection::attrNativeODBCProtocol), u"yes"       },
        {TString(DataConnection::attrSSLMode),            u"require"   }
    };
    // The extractor also changes the map it is given: of the four entries, class and server
    // remain. The SSL mode isn't handed over to the result either, so keep a copy if the full
    // attributes are needed later.
    const ConnectionAttributes keychain = PostgreSQLKeychainAttributeExtractor(attrs);
    EXPECT_EQ(attrs.count(TString(DataConnection::attrNativeODBCProtocol)), 0u);
    EXPECT_EQ(attrs.count(TString(DataConnection::attrSSLMode)), 0u);
    EXPECT_EQ(keychain.count(TString(DataConnection::attrSSLMode)), 0u);
    EXPECT_EQ(attrs.size(), 2u);

    ConnectionAttributes withPassword = {
        {u"server",   u"db.example"},
        {u"password", u"secret"    }
    };
    // The password, in contrast, does reach the keychain attributes.
    EXPECT_EQ(LookupString(PostgreSQLKeychainAttributeExtractor(withPassword), u"password"),
              TString(u"secret"));
}

} // namespace
