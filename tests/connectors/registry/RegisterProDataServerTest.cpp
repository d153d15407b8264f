#include "connectors/registry/RegisterProDataServer.h"

#include "RegistryFixture.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnectionFactory.h"
#include "platform/zyndata/DataSourceException.h"

#include <optional>
#include <string>

namespace {

// What the registries hold for one class after the whole registration.
struct Registered {
    bool connection = false;
    bool protocol = false;
    bool driverEnumerator = false;
    std::optional<bool> authRequired;
    TString integratedAuth;
    bool impersonation = false;
    bool keychain = false;
    bool database = false;
    bool dialogConfig = false;

    friend bool operator==(const Registered&, const Registered&) = default;
};

std::string Describe(const Registered& r) {
    std::string s;
    s += std::string("connection=") + (r.connection ? "yes" : "-");
    s += std::string(" protocol=") + (r.protocol ? "yes" : "-");
    s += std::string(" drivers=") + (r.driverEnumerator ? "yes" : "-");
    s += " auth-required=" + std::string(!r.authRequired ? "-" : *r.authRequired ? "true" : "false");
    s += " integrated=" + (r.integratedAuth.empty() ? std::string("-") : r.integratedAuth.toStdString());
    s += std::string(" impersonation=") + (r.impersonation ? "yes" : "-");
    s += std::string(" keychain=") + (r.keychain ? "yes" : "-");
    s += std::string(" database=") + (r.database ? "yes" : "-");
    s += std::string(" dialog=") + (r.dialogConfig ? "yes" : "-");
    return s;
}

Registered Dump(const TString& cls) {
    Registered r;
    r.connection = DataConnection::DataConnectionRegistered(cls);
    r.protocol = Protocol::FindProtocol(cls) != nullptr;
    r.driverEnumerator = DataConnectionDiagnostics::sDriverEnumerators.Contains(cls);
    if (const bool* required = DataConnectionAuthentication::sAuthRequired.Find(cls))
        r.authRequired = *required;
    if (const TString* value = DataConnectionAuthentication::sIntegratedAuthAttrs.Find(cls))
        r.integratedAuth = *value;
    r.impersonation = DataConnectionAuthentication::sMustImpersonateValidators.Contains(cls);
    r.keychain = ValidatingConnector::sKeychainAttributeRegistry.Contains(cls);
    r.database = Protocol::FindDatabase(cls) != nullptr;
    r.dialogConfig = DataConnection::sDataConnectionDialogConfigs.Contains(cls);
    return r;
}

struct SummaryRow {
    std::u16string_view cls;
    Registered expected;
};

constexpr bool Y = true;
constexpr bool N = false;
const std::optional<bool> kNone;

Registered Row(bool connection, bool protocol, bool drivers, std::optional<bool> authRequired,
               std::u16string_view integrated, bool impersonation, bool keychain, bool database = N,
               bool dialog = N) {
    return {connection,    protocol, drivers,  authRequired, TString(integrated),
            impersonation, keychain, database, dialog};
}

// Every class the registration touches, with what it gets (test mode off).
const std::vector<SummaryRow>& Summary() {
    // clang-format off
    static const std::vector<SummaryRow> rows = {
        // class                                      conn prot drv  auth   integrated-auth value              imp  key  db  dialog
        {AnalysisServicesConstants::valueClassAttr,   Row(N, N, N, kNone, u"",                                   Y, N, Y)},
        {AsterNClusterConstants::valueClassAttr,      Row(Y, Y, Y, kNone, u"",                                   N, Y)},
        {AuroraConstants::valueClassAttr,             Row(Y, Y, Y, kNone, u"",                                   N, Y, Y)},
        {AWSEMRConstants::valueClassAttr,             Row(Y, Y, N, true,  HiveConstants::valueAuthKerberos,      N, N)},
        {BigQueryConstants::valueClassAttr,           Row(Y, Y, Y, kNone, u"",                                   N, Y)},
        {BigSQLConstants::valueClassAttr,             Row(Y, Y, N, kNone, u"",                                   N, Y)},
        {CubeDenormConstants::valueClassAttr,         Row(Y, Y, N, kNone, u"",                                   N, N)},
        {DataStaxConstants::valueClassAttr,           Row(Y, Y, N, false, u"",                                   N, N)},
        {DB2Constants::valueClassAttr,                Row(Y, Y, N, kNone, u"",                                   N, Y)},
        {EssbaseConstants::valueClassAttr,            Row(N, N, N, kNone, u"",                                   N, N)},
        {EXASolutionConstants::valueClassAttr,        Row(Y, Y, N, kNone, u"",                                   N, N)},
        {FirebirdConstants::valueClassAttr,           Row(N, N, N, kNone, u"",                                   N, N)},
        {GeminiConstants::valueClassAttr,             Row(Y, Y, N, kNone, GeminiConstants::valueSSPIAttr,        N, N)},
        {GoogleAnalyticsConstants::valueClassAttr,    Row(Y, Y, N, kNone, u"",                                   N, Y)},
        {GoogleCloudSQLConstants::valueClassAttr,     Row(Y, Y, Y, kNone, u"",                                   N, Y)},
        {GreenplumConstants::valueClassAttr,          Row(Y, Y, Y, kNone, u"",                                   N, Y)},
        {HanaConstants::valueClassAttr,               Row(Y, Y, Y, kNone, u"",                                   Y, N)},
        {HiveConstants::valueClassAttr,               Row(Y, Y, N, true,  HiveConstants::valueAuthKerberos,      Y, N)},
        {HortonWorksConstants::valueClassAttr,        Row(Y, Y, N, true,  HiveConstants::valueAuthKerberos,      N, N)},
        {InformaticaConstants::valueClassAttr,        Row(Y, Y, N, kNone, u"",                                   N, N)},
        {MapRConstants::valueClassAttr,               Row(Y, Y, N, true,  HiveConstants::valueAuthKerberos,      N, N)},
        {MarkLogicConstants::valueClassAttr,          Row(Y, Y, N, kNone, u"",                                   N, N)},
        {MonetDBConstants::valueClassAttr,            Row(Y, Y, Y, kNone, u"",                                   N, Y)},
        {MySQLConstants::valueClassAttr,              Row(Y, Y, Y, kNone, u"",                                   N, Y, Y, Y)},
        {NetezzaConstants::valueClassAttr,            Row(N, N, N, kNone, u"",                                   N, N)},
        {OracleConstants::valueClassAttr,             Row(Y, Y, Y, kNone, OracleConstants::valueOSAuthAttr,      N, N)},
        {ParAccelConstants::valueClassAttr,           Row(Y, Y, Y, kNone, u"",                                   N, Y)},
        {PostgreSQLConstants::valueClassAttr,         Row(Y, Y, Y, kNone, u"",                                   N, Y)},
        {ProgressOpenEdgeConstants::valueClassAttr,   Row(Y, Y, Y, kNone, u"",                                   N, Y)},
        {RedShiftConstants::valueClassAttr,           Row(Y, Y, N, kNone, u"",                                   N, Y)},
        {SalesforceConstants::valueClassAttr,         Row(N, N, N, kNone, u"",                                   N, N)},
        {SapBWConstants::valueClassAttr,              Row(Y, Y, N, kNone, u"",                                   N, N)},
        {SparkConstants::valueClassAttr,              Row(Y, Y, N, true,  SparkConstants::valueAuthKerberos,     N, N)},
        {SplunkConstants::valueClassAttr,             Row(Y, Y, N, kNone, u"",                                   N, N)},
        {SQLLayeredConstants::valueClassAttr,         Row(Y, Y, N, kNone, u"",                                   N, Y)},
        {SQLServerConstants::valueClassAttr,          Row(Y, Y, Y, kNone, SQLServerConstants::valueSSPIAttr,     Y, Y)},
        {StatTransferConstants::valueClassAttr,       Row(N, Y, N, kNone, u"",                                   N, N)},
        {StatTransferDirectConstants::valueClassAttr, Row(Y, Y, N, false, u"",                                   N, N)},
        {SybaseASEConstants::valueClassAttr,          Row(Y, Y, N, kNone, u"",                                   Y, N)},
        {SybaseIQConstants::valueClassAttr,           Row(Y, Y, Y, kNone, SybaseIQConstants::valueIntegratedAuth, N, Y)},
        {TBIOConstants::valueClassAttr,               Row(Y, Y, N, kNone, u"",                                   N, N)},
        {TeradataConstants::valueClassAttr,           Row(N, N, N, kNone, TeradataConstants::valueAuthIntegrated, N, N)},
        {VectorWiseConstants::valueClassAttr,         Row(Y, Y, Y, kNone, VectorWiseConstants::valueVNode,       N, Y)},
        {VerticaConstants::valueClassAttr,            Row(Y, Y, Y, kNone, u"",                                   N, Y)},
    };
    // clang-format on
    return rows;
}

class RegisterProDataServerTest : public RegistryTest {
protected:
    void RunRegistration() {
        RegisterProDataServer::Install(true);
        m_registrar.RegisterAll();
    }
    RecordingRegistrar m_registrar;
};

TEST_F(RegisterProDataServerTest, EveryClassGetsWhatTheSummaryTableSays) {
    AppConfigScope config;
    config->SetTestMode(false);
    RunRegistration();

    std::set<TString> listed;
    for (const SummaryRow& row : Summary()) {
        const TString cls(row.cls);
        listed.insert(cls);
        const Registered actual = Dump(cls);
        EXPECT_EQ(actual, row.expected) << cls.toStdString() << "\n  expected " << Describe(row.expected)
                                        << "\n  actual   " << Describe(actual);
    }
    // No registry holds a class the table does not list.
    auto expectListed = [&](const auto& registry, const char* name) {
        for (const auto& entry : registry)
            EXPECT_TRUE(listed.count(entry.first))
                << name << " holds the unlisted class " << entry.first.toStdString();
    };
    expectListed(DataConnectionDiagnostics::sDriverEnumerators, "sDriverEnumerators");
    expectListed(DataConnectionAuthentication::sAuthRequired, "sAuthRequired");
    expectListed(DataConnectionAuthentication::sIntegratedAuthAttrs, "sIntegratedAuthAttrs");
    expectListed(DataConnectionAuthentication::sMustImpersonateValidators, "sMustImpersonateValidators");
    expectListed(ValidatingConnector::sKeychainAttributeRegistry, "sKeychainAttributeRegistry");
    expectListed(DataConnection::sDataConnectionDialogConfigs, "sDataConnectionDialogConfigs");
    EXPECT_EQ(Protocol::FindProtocol(u"zombie"), nullptr);
}

TEST_F(RegisterProDataServerTest, TestModeAddsTheZombieProtocolAndNothingElse) {
    AppConfigScope config;
    config->SetTestMode(true);
    RunRegistration();

    const Protocol::Registration* zombie = Protocol::FindProtocol(u"zombie");
    ASSERT_NE(zombie, nullptr);
    EXPECT_NE(zombie->creator, nullptr);
    EXPECT_EQ(zombie->matcher, &ProtocolBase::MatchesConnectionAttr);
    EXPECT_FALSE(DataConnection::DataConnectionRegistered(u"zombie"));
    for (const SummaryRow& row : Summary())
        EXPECT_EQ(Dump(TString(row.cls)), row.expected) << TString(row.cls).toStdString();
}

TEST_F(RegisterProDataServerTest, RunningRegistrarIsAskedForEveryConnectionButTheCubeDenormalisation) {
    RunRegistration();
    std::vector<TString> expected;
    for (const SummaryRow& row : Summary())
        if (row.expected.connection && row.cls != CubeDenormConstants::valueClassAttr)
            expected.push_back(TString(row.cls));
    std::vector<TString> asked = m_registrar.asked;
    // The layered connector comes last, after the phases.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), TString(SQLLayeredConstants::valueClassAttr));
    std::sort(asked.begin(), asked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected);
    // The cube denormalisation goes through the registration object's own (base) implementation.
    EXPECT_TRUE(DataConnection::DataConnectionRegistered(TString(CubeDenormConstants::valueClassAttr)));
}

TEST_F(RegisterProDataServerTest, RefusedClassLosesOnlyWhatDependsOnItsConnection) {
    m_registrar.refused = {TString(MySQLConstants::valueClassAttr),
                           TString(CubeDenormConstants::valueClassAttr)};
    RunRegistration();

    const Registered mysql = Dump(TString(MySQLConstants::valueClassAttr));
    EXPECT_FALSE(mysql.connection);
    EXPECT_FALSE(mysql.dialogConfig);
    // Registered whether or not the connection was accepted.
    EXPECT_TRUE(mysql.protocol);
    EXPECT_TRUE(mysql.driverEnumerator);
    EXPECT_TRUE(mysql.keychain);
    EXPECT_TRUE(mysql.database);
    // The running registrar never sees the cube denormalisation, so it cannot refuse it.
    EXPECT_TRUE(DataConnection::DataConnectionRegistered(TString(CubeDenormConstants::valueClassAttr)));
}

TEST_F(RegisterProDataServerTest, ClassesThatShareACallbackShareOneFunction) {
    RunRegistration();
    const auto& keychain = ValidatingConnector::sKeychainAttributeRegistry;
    auto key = [&](std::u16string_view cls) { return *keychain.Find(TString(cls)); };
    EXPECT_EQ(key(BigSQLConstants::valueClassAttr), key(DB2Constants::valueClassAttr));
    EXPECT_EQ(key(AuroraConstants::valueClassAttr), key(MySQLConstants::valueClassAttr));
    EXPECT_EQ(key(GoogleCloudSQLConstants::valueClassAttr), key(MySQLConstants::valueClassAttr));
    EXPECT_NE(key(DB2Constants::valueClassAttr), key(MySQLConstants::valueClassAttr));
    EXPECT_NE(key(PostgreSQLConstants::valueClassAttr), key(GreenplumConstants::valueClassAttr));

    auto selector = [](std::u16string_view cls) {
        return RegisterDataSources::FindConnection(TString(cls))->versionSelector;
    };
    EXPECT_EQ(selector(AWSEMRConstants::valueClassAttr), selector(HiveConstants::valueClassAttr));
    EXPECT_EQ(selector(SparkConstants::valueClassAttr), selector(HiveConstants::valueClassAttr));
    EXPECT_EQ(selector(DataStaxConstants::valueClassAttr), selector(MapRConstants::valueClassAttr));
    EXPECT_NE(selector(HiveConstants::valueClassAttr), selector(MapRConstants::valueClassAttr));
    EXPECT_EQ(selector(CubeDenormConstants::valueClassAttr),
              selector(StatTransferDirectConstants::valueClassAttr));

    // The driver selector exists only where a class needs the driver version.
    for (std::u16string_view cls : {AuroraConstants::valueClassAttr, BigQueryConstants::valueClassAttr,
                                    GoogleCloudSQLConstants::valueClassAttr, MySQLConstants::valueClassAttr})
        EXPECT_NE(RegisterDataSources::FindConnection(TString(cls))->driverSelector, nullptr);
    EXPECT_EQ(
        RegisterDataSources::FindConnection(TString(PostgreSQLConstants::valueClassAttr))->driverSelector,
        nullptr);

    const Protocol::DatabaseRegistration* aurora =
        Protocol::FindDatabase(TString(AuroraConstants::valueClassAttr));
    const Protocol::DatabaseRegistration* mysqlDb =
        Protocol::FindDatabase(TString(MySQLConstants::valueClassAttr));
    ASSERT_TRUE(aurora && mysqlDb);
    EXPECT_EQ(aurora->create, mysqlDb->create);
    EXPECT_EQ(aurora->remove, mysqlDb->remove);
    EXPECT_EQ(aurora->configure, &Protocol::ConfigureDatabase);
}

TEST_F(RegisterProDataServerTest, LayeredConnectorKeepsTheConnectionsOwnDialect) {
    RunRegistration();
    const RegisterDataSources::ConnectionRegistration* layered =
        RegisterDataSources::FindConnection(TString(SQLLayeredConstants::valueClassAttr));
    ASSERT_NE(layered, nullptr);
    ASSERT_NE(layered->versionSelector, nullptr);
    EXPECT_EQ(layered->versionSelector(VersionNumber(1, 1, 0)), nullptr);
    EXPECT_EQ(layered->driverSelector, nullptr);
    const Protocol::Registration* protocol =
        Protocol::FindProtocol(TString(SQLLayeredConstants::valueClassAttr));
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(static_cast<int>(protocol->bitness({})), 1);
    EXPECT_EQ(protocol->matcher, &ProtocolBase::MatchesConnectionAttr);
}

TEST_F(RegisterProDataServerTest, InstallingTwiceKeepsOneObject) {
    RegisterProDataServer::Install(true);
    RegisterDataSources* first = RegisterDataSources::extraDataSources;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, RegisterProDataServer::Installed());
    EXPECT_FALSE(RegisterProDataServer::Install(false));
    EXPECT_EQ(RegisterDataSources::extraDataSources, first);
    EXPECT_EQ(RegisterProDataServer::Installed(), first);
}

TEST_F(RegisterProDataServerTest, RegisteringTwiceGivesTheSameRegistries) {
    RunRegistration();
    std::vector<Registered> once;
    for (const SummaryRow& row : Summary())
        once.push_back(Dump(TString(row.cls)));
    RecordingRegistrar again;
    again.RegisterAll();
    for (std::size_t i = 0; i < Summary().size(); ++i)
        EXPECT_EQ(Dump(TString(Summary()[i].cls)), once[i]) << TString(Summary()[i].cls).toStdString();
}

TEST_F(RegisterProDataServerTest, ConnectorsNotYetBuiltFailClearlyWhenAConnectionIsMade) {
    RunRegistration();
    for (const SummaryRow& row : Summary()) {
        if (!row.expected.connection)
            continue;
        const TString cls(row.cls);
        try {
            RefCntPtr<DataConnection> connection = DataConnectionFactory::CreateConnection({
                {u"class", cls}
            });
            EXPECT_TRUE(connection) << cls.toStdString();
        } catch (const DataSourceException& e) {
            EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnsupportedPlatform) << cls.toStdString();
            const TString text = e.CollateMessagesForLog();
            EXPECT_TRUE(text.contains(u"not available yet")) << text.toStdString();
            EXPECT_TRUE(text.contains(u"\"" + cls + u"\"")) << text.toStdString();
        }
    }
}

} // namespace
