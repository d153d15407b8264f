/*
 * Runs the complete connector registration and compares what the registries then hold with one
 * table of expected entries per class. Dump reads the registries into a Registered value,
 * SummaryRow::With works out the expected value for the feature flags in force, and ExpectSummary
 * compares the two class by class. The flags and the test mode have to be set before
 * RunRegistration, since the registration's result depends on them. Further tests look at what the
 * table cannot show: refused classes, the order of requests, callbacks shared between classes, and
 * repeated installation or registration.
 */
#include "connectors/registry/RegisterProDataServer.h"

#include "RegistryFixture.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnectionFactory.h"
#include "platform/zyndata/DataSourceException.h"

#include <optional>
#include <string>

namespace {

// The validation method of a class: none, the platform's common one, or one of its own.
enum class Validation { None, Common, Own };
// When a class gets a configuration creator.
enum class Config { None, Always, Flag88, Flag89 };

// What the registries hold for one class after the whole registration.
struct Registered {
    // A snapshot of plain values, so it stays valid after the registries are cleared or filled
    // again. The defaults describe a class that is in no registry.
    bool connection = false;
    bool protocol = false;
    bool driverEnumerator = false;
    // Three states: no entry, an entry of true and an entry of false. Hive has true, DataStax has
    // false and most classes have no entry, so no entry and false must not be merged.
    std::optional<bool> authRequired;
    // Empty stands for no entry.
    TString integratedAuth;
    bool impersonation = false;
    bool keychain = false;
    bool database = false;
    bool dialogConfig = false;
    Validation validation = Validation::None;
    bool extractValidator = false;
    // The one field that follows the feature flags. Row leaves it false and SummaryRow::With fills
    // it in.
    bool configCreator = false;

    // Being defaulted, the comparison takes in a new field by itself. Such a field must then also
    // be filled in Dump and in Row, and printed in Describe.
    friend bool operator==(const Registered&, const Registered&) = default;
};

// Used only for failure messages. A field left out here would still fail the comparison, but the
// expected and actual lines would then look the same.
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
    s += std::string(" validation=") + (r.validation == Validation::None     ? "-"
                                        : r.validation == Validation::Common ? "common"
                                                                             : "own");
    s += std::string(" extract=") + (r.extractValidator ? "yes" : "-");
    s += std::string(" config=") + (r.configCreator ? "yes" : "-");
    return s;
}

// The platform's common validation method: the one of a class known to use it.
RegisterDataSources::ValidationMethod CommonValidation() {
    // Reads the registry on every call, so it gives a useful answer only after a registration; on
    // an empty registry it returns null. The row of AsterNCluster is thereby compared with itself
    // and reads as common whatever method it has, but the other rows marked P fail if its method
    // is a different one.
    const auto* method =
        ValidatingConnector::sConnectionValidators.Find(TString(AsterNClusterConstants::valueClassAttr));
    return method ? *method : nullptr;
}

Registered Dump(const TString& cls) {
    Registered r;
    r.connection = DataConnection::DataConnectionRegistered(cls);
    r.protocol = Protocol::FindProtocol(cls) != nullptr;
    r.driverEnumerator = DataConnectionDiagnostics::sDriverEnumerators.Contains(cls);
    // Find returns a pointer to the stored value, so a stored false can be told from a class
    // without an entry. Contains would lose that value.
    if (const bool* required = DataConnectionAuthentication::sAuthRequired.Find(cls))
        r.authRequired = *required;
    if (const TString* value = DataConnectionAuthentication::sIntegratedAuthAttrs.Find(cls))
        r.integratedAuth = *value;
    r.impersonation = DataConnectionAuthentication::sMustImpersonateValidators.Contains(cls);
    r.keychain = ValidatingConnector::sKeychainAttributeRegistry.Contains(cls);
    r.database = Protocol::FindDatabase(cls) != nullptr;
    r.dialogConfig = DataConnection::sDataConnectionDialogConfigs.Contains(cls);
    // Having an entry comes first, then its identity: any method other than the common one counts
    // as the class's own. Which function it is, and whether two classes share it, is checked in a
    // separate test.
    if (const auto* method = ValidatingConnector::sConnectionValidators.Find(cls))
        r.validation = *method == CommonValidation() ? Validation::Common : Validation::Own;
    r.extractValidator = ValidatingConnector::sExtractValidators.Contains(cls);
    r.configCreator = RegisterDataSources::FindConnectionConfig(cls) != nullptr;
    return r;
}

struct SummaryRow {
    std::u16string_view cls;
    Registered expected;
    Config config = Config::None;

    // What the class gets with the given feature flags.
    Registered With(bool flag88, bool flag89) const {
        // Works on a copy, so the table stays the same for every flag combination. For example,
        // Essbase is marked F88 and gets a creator from With(true, false) but none from
        // With(false, true), while Google Analytics, marked F89, has it the other way round.
        Registered r = expected;
        r.configCreator = config == Config::Always || (config == Config::Flag88 && flag88) ||
                          (config == Config::Flag89 && flag89);
        return r;
    }
};

constexpr bool Y = true;
constexpr bool N = false;
// Stands for no entry in the auth column. Writing N there would compile, but it would mean a
// registered value of false.
const std::optional<bool> kNone;

constexpr Validation P = Validation::Common;
constexpr Validation O = Validation::Own;
constexpr Validation NoV = Validation::None;
constexpr Config A = Config::Always;
constexpr Config F88 = Config::Flag88;
constexpr Config F89 = Config::Flag89;
constexpr Config NoC = Config::None;

// The arguments are positional and mostly bool, so swapped ones compile without complaint.
// Database and dialog come last, unlike in the struct, because few classes have them and they
// default to N. In the MySQL row the closing Y, Y, Y are extract, database and dialog; the Aurora
// row's closing N, Y mean no extract validator but a database.
Registered Row(bool connection, bool protocol, bool drivers, std::optional<bool> authRequired,
               std::u16string_view integrated, bool impersonation, bool keychain, Validation validation,
               bool extract, bool database = N, bool dialog = N) {
    Registered r;
    r.connection = connection;
    r.protocol = protocol;
    r.driverEnumerator = drivers;
    r.authRequired = authRequired;
    r.integratedAuth = TString(integrated);
    r.impersonation = impersonation;
    r.keychain = keychain;
    r.validation = validation;
    r.extractValidator = extract;
    r.database = database;
    r.dialogConfig = dialog;
    return r;
}

// Every class the registration touches, with what it gets (test mode off).
const std::vector<SummaryRow>& Summary() {
    // clang-format off
    static const std::vector<SummaryRow> rows = {
        // class                                      conn prot drv  auth   integrated-auth value               imp  key  valid extr  db  dialog    config
        {AnalysisServicesConstants::valueClassAttr,   Row(N, N, N, kNone, u"",                                    Y, N, NoV, N, Y),    F88},
        {AsterNClusterConstants::valueClassAttr,      Row(Y, Y, Y, kNone, u"",                                    N, Y, P,   N),       A},
        {AuroraConstants::valueClassAttr,             Row(Y, Y, Y, kNone, u"",                                    N, Y, P,   N, Y),    A},
        {AWSEMRConstants::valueClassAttr,             Row(Y, Y, N, true,  HiveConstants::valueAuthKerberos,       N, N, P,   N),       A},
        {BigQueryConstants::valueClassAttr,           Row(Y, Y, Y, kNone, u"",                                    N, Y, O,   N),       A},
        {BigSQLConstants::valueClassAttr,             Row(Y, Y, N, kNone, u"",                                    N, Y, P,   N),       A},
        {CubeDenormConstants::valueClassAttr,         Row(Y, Y, N, kNone, u"",                                    N, N, P,   N),       NoC},
        {DataStaxConstants::valueClassAttr,           Row(Y, Y, N, false, u"",                                    N, N, P,   N),       A},
        {DB2Constants::valueClassAttr,                Row(Y, Y, N, kNone, u"",                                    N, Y, P,   N),       A},
        {EssbaseConstants::valueClassAttr,            Row(N, N, N, kNone, u"",                                    N, N, NoV, N),       F88},
        {EXASolutionConstants::valueClassAttr,        Row(Y, Y, N, kNone, u"",                                    N, N, P,   N),       A},
        {FirebirdConstants::valueClassAttr,           Row(N, N, N, kNone, u"",                                    N, N, NoV, N),       A},
        {GeminiConstants::valueClassAttr,             Row(Y, Y, N, kNone, GeminiConstants::valueSSPIAttr,         N, N, P,   N),       F88},
        {GoogleAnalyticsConstants::valueClassAttr,    Row(Y, Y, N, kNone, u"",                                    N, Y, O,   N),       F89},
        {GoogleCloudSQLConstants::valueClassAttr,     Row(Y, Y, Y, kNone, u"",                                    N, Y, P,   N),       A},
        {GreenplumConstants::valueClassAttr,          Row(Y, Y, Y, kNone, u"",                                    N, Y, P,   N),       A},
        {HanaConstants::valueClassAttr,               Row(Y, Y, Y, kNone, u"",                                    Y, N, O,   N),       A},
        {HiveConstants::valueClassAttr,               Row(Y, Y, N, true,  HiveConstants::valueAuthKerberos,       Y, N, P,   N),       A},
        {HortonWorksConstants::valueClassAttr,        Row(Y, Y, N, true,  HiveConstants::valueAuthKerberos,       N, N, P,   N),       A},
        {InformaticaConstants::valueClassAttr,        Row(Y, Y, N, kNone, u"",                                    N, N, P,   N),       A},
        {MapRConstants::valueClassAttr,               Row(Y, Y, N, true,  HiveConstants::valueAuthKerberos,       N, N, P,   N),       A},
        {MarkLogicConstants::valueClassAttr,          Row(Y, Y, N, kNone, u"",                                    N, N, P,   N),       A},
        {MonetDBConstants::valueClassAttr,            Row(Y, Y, Y, kNone, u"",                                    N, Y, P,   N),       A},
        {MySQLConstants::valueClassAttr,              Row(Y, Y, Y, kNone, u"",                                    N, Y, P,   Y, Y, Y), A},
        {NetezzaConstants::valueClassAttr,            Row(N, N, N, kNone, u"",                                    N, N, NoV, N),       A},
        {OracleConstants::valueClassAttr,             Row(Y, Y, Y, kNone, OracleConstants::valueOSAuthAttr,       N, N, P,   N),       A},
        {ParAccelConstants::valueClassAttr,           Row(Y, Y, Y, kNone, u"",                                    N, Y, P,   N),       A},
        {PostgreSQLConstants::valueClassAttr,         Row(Y, Y, Y, kNone, u"",                                    N, Y, P,   Y),       A},
        {ProgressOpenEdgeConstants::valueClassAttr,   Row(Y, Y, Y, kNone, u"",                                    N, Y, P,   N),       A},
        {RedShiftConstants::valueClassAttr,           Row(Y, Y, N, kNone, u"",                                    N, Y, P,   N),       A},
        {SalesforceConstants::valueClassAttr,         Row(N, N, N, kNone, u"",                                    N, N, NoV, N),       A},
        {SapBWConstants::valueClassAttr,              Row(Y, Y, N, kNone, u"",                                    N, N, P,   N),       F88},
        {SparkConstants::valueClassAttr,              Row(Y, Y, N, true,  SparkConstants::valueAuthKerberos,      N, N, P,   N),       A},
        {SplunkConstants::valueClassAttr,             Row(Y, Y, N, kNone, u"",                                    N, N, P,   N),       A},
        {SQLLayeredConstants::valueClassAttr,         Row(Y, Y, N, kNone, u"",                                    N, Y, P,   N),       A},
        {SQLServerConstants::valueClassAttr,          Row(Y, Y, Y, kNone, SQLServerConstants::valueSSPIAttr,      Y, Y, O,   Y),       A},
        {StatTransferConstants::valueClassAttr,       Row(N, Y, N, kNone, u"",                                    N, N, NoV, N),       NoC},
        {StatTransferDirectConstants::valueClassAttr, Row(Y, Y, N, false, u"",                                    N, N, P,   N),       A},
        {SybaseASEConstants::valueClassAttr,          Row(Y, Y, N, kNone, u"",                                    Y, N, O,   N),       A},
        {SybaseIQConstants::valueClassAttr,           Row(Y, Y, Y, kNone, SybaseIQConstants::valueIntegratedAuth, N, Y, P,   N),       A},
        {TBIOConstants::valueClassAttr,               Row(Y, Y, N, kNone, u"",                                    N, N, P,   N),       F88},
        {TeradataConstants::valueClassAttr,           Row(N, N, N, kNone, TeradataConstants::valueAuthIntegrated, N, N, NoV, N),       NoC},
        {VectorWiseConstants::valueClassAttr,         Row(Y, Y, Y, kNone, VectorWiseConstants::valueVNode,        N, Y, P,   N),       A},
        {VerticaConstants::valueClassAttr,            Row(Y, Y, Y, kNone, u"",                                    N, Y, P,   Y),       A},
    };
    // clang-format on
    return rows;
}

class RegisterProDataServerTest : public RegistryTest {
protected:
    // Install has to come first so that the registration object is in place when the phases run.
    // Refusals, flags and test mode must also be set before this call.
    void RunRegistration() {
        RegisterProDataServer::Install(true);
        m_registrar.RegisterAll();
    }
    RecordingRegistrar m_registrar;
};

// The arguments must equal the flags that were in force during the registration, since they only
// choose the expected values and switch nothing. Mismatches are not fatal, so one run reports
// every class that differs.
void ExpectSummary(bool flag88, bool flag89) {
    for (const SummaryRow& row : Summary()) {
        const TString cls(row.cls);
        const Registered expected = row.With(flag88, flag89);
        const Registered actual = Dump(cls);
        EXPECT_EQ(actual, expected) << cls.toStdString() << "\n  expected " << Describe(expected)
                                    << "\n  actual   " << Describe(actual);
    }
}

TEST_F(RegisterProDataServerTest, EveryClassGetsWhatTheSummaryTableSays) {
    AppConfigScope config;
    config->SetTestMode(false);
    FeatureFlagsScope flags;
    flags.Set(88, true).Set(89, true);
    RunRegistration();

    ExpectSummary(true, true);
    // The comparison above visits only the table's classes and would miss an entry for some other
    // class. The set allows the opposite check, from registry entry to table row.
    std::set<TString> listed;
    for (const SummaryRow& row : Summary())
        listed.insert(TString(row.cls));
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
    expectListed(ValidatingConnector::sConnectionValidators, "sConnectionValidators");
    expectListed(ValidatingConnector::sExtractValidators, "sExtractValidators");
    // With test mode off the zombie protocol must be absent; a separate test covers its presence.
    EXPECT_EQ(Protocol::FindProtocol(u"zombie"), nullptr);

    // The registration's totals follow from the table: 37 connection classes, 38 protocols, 16 driver
    // enumerators, 37 validation methods, 41 configuration creators.
    auto count = [](auto has) {
        // Counts over the table and not over the registries. As ExpectSummary has already tied the
        // two together, these totals guard the table itself against a row lost or changed by
        // mistake.
        int n = 0;
        for (const SummaryRow& row : Summary())
            n += has(row.With(true, true)) ? 1 : 0;
        return n;
    };
    // The table has 44 rows and seven of them have no connection: Analysis Services, Essbase,
    // Firebird, Netezza, Salesforce, StatTransfer and Teradata. That leaves 37. StatTransfer has a
    // protocol all the same, which makes 38 protocols.
    EXPECT_EQ(count([](const Registered& r) { return r.connection; }), 37);
    EXPECT_EQ(count([](const Registered& r) { return r.protocol; }), 38);
    EXPECT_EQ(count([](const Registered& r) { return r.driverEnumerator; }), 16);
    // Equals the number of connections because the same seven rows have no validation method.
    EXPECT_EQ(count([](const Registered& r) { return r.validation != Validation::None; }), 37);
    // Three of the 44 rows are marked NoC: the cube denormalisation, StatTransfer and Teradata.
    EXPECT_EQ(count([](const Registered& r) { return r.configCreator; }), 41);
}

TEST_F(RegisterProDataServerTest, FeatureFlagsAddOnlyTheirConfigurationCreators) {
    struct Case {
        bool flag88;
        bool flag89;
        std::size_t creators;
    };
    // 35 classes get a creator in any case. Flag 88 adds five (Analysis Services, Essbase, Gemini,
    // SAP BW and TBIO) and flag 89 adds one (Google Analytics), so the cases come to 35, 40, 36
    // and 41.
    for (const Case& c : {
             Case{false, false, 35},
             Case{true,  false, 40},
             Case{false, true,  36},
             Case{true,  true,  41}
    }) {
        SCOPED_TRACE(testing::Message() << "flag 88 " << c.flag88 << ", flag 89 " << c.flag89);
        // Entries stay in the registries between passes. Without clearing, the third case would
        // still find the five creators that flag 88 added in the second and count 41 where 36 are
        // expected.
        ClearConnectorRegistries();
        FeatureFlagsScope flags;
        flags.Set(88, c.flag88).Set(89, c.flag89);
        RunRegistration();
        ExpectSummary(c.flag88, c.flag89);
        // Counted from the registry itself, so the numbers in the cases are checked independently
        // of SummaryRow::With.
        std::size_t creators = 0;
        for (const SummaryRow& row : Summary())
            creators += RegisterDataSources::FindConnectionConfig(TString(row.cls)) ? 1 : 0;
        EXPECT_EQ(creators, c.creators);
    }
}

TEST_F(RegisterProDataServerTest, TestModeAddsTheZombieProtocolAndNothingElse) {
    AppConfigScope config;
    config->SetTestMode(true);
    RunRegistration();

    const Protocol::Registration* zombie = Protocol::FindProtocol(u"zombie");
    // Fatal, because the entry is dereferenced in the next lines.
    ASSERT_NE(zombie, nullptr);
    EXPECT_NE(zombie->creator, nullptr);
    EXPECT_EQ(zombie->matcher, &ProtocolBase::MatchesConnectionAttr);
    EXPECT_FALSE(DataConnection::DataConnectionRegistered(u"zombie"));
    EXPECT_FALSE(ValidatingConnector::sConnectionValidators.Contains(u"zombie"));
    // The flags are not set in this test, so it relies on 88 and 89 being off by default. The 35
    // unconditional creators are then expected, and the table's entries must be the same as with
    // test mode off.
    ExpectSummary(false, false);
}

TEST_F(RegisterProDataServerTest, RunningRegistrarIsAskedForEveryConnectionButTheCubeDenormalisation) {
    RunRegistration();
    std::vector<TString> expected;
    // The expected list comes from the connection column: 37 classes less the cube
    // denormalisation, so 36 requests.
    for (const SummaryRow& row : Summary())
        if (row.expected.connection && row.cls != CubeDenormConstants::valueClassAttr)
            expected.push_back(TString(row.cls));
    // A copy, since it gets sorted below. The last request has to be checked before the sort
    // destroys the order.
    std::vector<TString> asked = m_registrar.asked;
    // The layered connector comes last, after the phases.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), TString(SQLLayeredConstants::valueClassAttr));
    // Apart from the last one, the order of the requests is not part of this check, so both lists
    // are sorted. They are vectors and not sets, so a class asked for twice still fails.
    std::sort(asked.begin(), asked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(asked, expected);
    // The cube denormalisation goes through the registration object's own (base) implementation.
    EXPECT_TRUE(DataConnection::DataConnectionRegistered(TString(CubeDenormConstants::valueClassAttr)));
}

TEST_F(RegisterProDataServerTest, RefusedClassLosesOnlyWhatDependsOnItsConnection) {
    // Both classes are put on the refusal list, but only MySQL is expected to lose its connection.
    // The cube denormalisation is there to show that its request takes another route.
    m_registrar.refused = {TString(MySQLConstants::valueClassAttr),
                           TString(CubeDenormConstants::valueClassAttr)};
    RunRegistration();

    const Registered mysql = Dump(TString(MySQLConstants::valueClassAttr));
    EXPECT_FALSE(mysql.connection);
    // The dialog configuration depends on the accepted connection and goes with it; the entries
    // checked below do not.
    EXPECT_FALSE(mysql.dialogConfig);
    // Registered whether or not the connection was accepted.
    EXPECT_TRUE(mysql.protocol);
    EXPECT_TRUE(mysql.driverEnumerator);
    EXPECT_TRUE(mysql.keychain);
    EXPECT_TRUE(mysql.database);
    // The running registrar never sees the cube denormalisation, so it cannot refuse it.
    EXPECT_TRUE(DataConnection::DataConnectionRegistered(TString(CubeDenormConstants::valueClassAttr)));
}

// The summary table records only that a callback is present. Here the stored pointers are
// compared, so a class wired to a neighbour's function is caught.
TEST_F(RegisterProDataServerTest, ClassesThatShareACallbackShareOneFunction) {
    RunRegistration();
    const auto& keychain = ValidatingConnector::sKeychainAttributeRegistry;
    // Dereferences the result of Find directly, so it may be used only for classes whose keychain
    // column in the table is Y. The selector helper below likewise needs a class with a registered
    // connection.
    auto key = [&](std::u16string_view cls) { return *keychain.Find(TString(cls)); };
    EXPECT_EQ(key(BigSQLConstants::valueClassAttr), key(DB2Constants::valueClassAttr));
    EXPECT_EQ(key(AuroraConstants::valueClassAttr), key(MySQLConstants::valueClassAttr));
    EXPECT_EQ(key(GoogleCloudSQLConstants::valueClassAttr), key(MySQLConstants::valueClassAttr));
    EXPECT_NE(key(DB2Constants::valueClassAttr), key(MySQLConstants::valueClassAttr));
    EXPECT_NE(key(PostgreSQLConstants::valueClassAttr), key(GreenplumConstants::valueClassAttr));

    auto selector = [](std::u16string_view cls) {
        return RegisterDataSources::FindConnection(TString(cls))->versionSelector;
    };
    // Two families are told apart. Amazon EMR and Spark use the version selector of Hive, while
    // DataStax uses that of MapR, and the check that Hive and MapR differ keeps the other three
    // from passing with one selector for all.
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
    // Both pointers are dereferenced next, so a missing database entry has to end the test here.
    ASSERT_TRUE(aurora && mysqlDb);
    // Aurora takes over the create and remove functions of MySQL but is configured by the
    // platform's own function.
    EXPECT_EQ(aurora->create, mysqlDb->create);
    EXPECT_EQ(aurora->remove, mysqlDb->remove);
    EXPECT_EQ(aurora->configure, &Protocol::ConfigureDatabase);

    // The classes with validators of their own each have a different one.
    std::set<RegisterDataSources::ValidationMethod> own;
    // These are the five rows marked O in the table. The set drops equal pointers, so a size of 5
    // proves that no two classes share a method, and the count of 0 that none of them is the
    // common one.
    for (std::u16string_view cls : {HanaConstants::valueClassAttr, BigQueryConstants::valueClassAttr,
                                    GoogleAnalyticsConstants::valueClassAttr,
                                    SybaseASEConstants::valueClassAttr, SQLServerConstants::valueClassAttr})
        own.insert(*ValidatingConnector::sConnectionValidators.Find(TString(cls)));
    EXPECT_EQ(own.size(), 5u);
    EXPECT_EQ(own.count(CommonValidation()), 0u);
}

TEST_F(RegisterProDataServerTest, LayeredConnectorKeepsTheConnectionsOwnDialect) {
    RunRegistration();
    const RegisterDataSources::ConnectionRegistration* layered =
        RegisterDataSources::FindConnection(TString(SQLLayeredConstants::valueClassAttr));
    ASSERT_NE(layered, nullptr);
    ASSERT_NE(layered->versionSelector, nullptr);
    // The selector is registered but answers null for a version, which is how the connection gets
    // to keep its own dialect. A null selector would be a different registration, hence the
    // separate check before the call.
    EXPECT_EQ(layered->versionSelector(VersionNumber(1, 1, 0)), nullptr);
    EXPECT_EQ(layered->driverSelector, nullptr);
    const Protocol::Registration* protocol =
        Protocol::FindProtocol(TString(SQLLayeredConstants::valueClassAttr));
    ASSERT_NE(protocol, nullptr);
    // Called with an empty attribute map, so the answer must not depend on any attribute being
    // present.
    EXPECT_EQ(static_cast<int>(protocol->bitness({})), 1);
    EXPECT_EQ(protocol->matcher, &ProtocolBase::MatchesConnectionAttr);
}

// The second call passes a different argument, returns false and changes nothing. Both the pointer
// the platform uses, extraDataSources, and Installed() must still give the first object, or the
// two would drift apart.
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
    // Snapshots taken between the two registrations. They hold copied values, so the second run
    // cannot alter them.
    std::vector<Registered> once;
    for (const SummaryRow& row : Summary())
        once.push_back(Dump(TString(row.cls)));
    // A fresh registrar runs over the filled registries, with no clearing and no second Install.
    // Entries must be replaced or kept as they are; the first difference in a class would show
    // against its snapshot.
    RecordingRegistrar again;
    again.RegisterAll();
    for (std::size_t i = 0; i < Summary().size(); ++i)
        EXPECT_EQ(Dump(TString(Summary()[i].cls)), once[i]) << TString(Summary()[i].cls).toStdString();
}

TEST_F(RegisterProDataServerTest, ConnectorsNotYetBuiltFailClearlyWhenAConnectionIsMade) {
    RunRegistration();
    for (const SummaryRow& row : Summary()) {
        // Classes without a connection have no factory to try.
        if (!row.expected.connection)
            continue;
        const TString cls(row.cls);
        // Both outcomes pass: a connector that is built returns a connection, and one that is not
        // must report UnsupportedPlatform and name its class. A connector can thus be completed
        // without a change to this test, whereas an exception of another type still fails it.
        try {
            RefCntPtr<DataConnection> connection = DataConnectionFactory::CreateConnection({
                {u"class", cls}
            });
            EXPECT_TRUE(connection) << cls.toStdString();
        } catch (const DataSourceException& e) {
            EXPECT_EQ(e.GetType(), DataSourceExceptionType::UnsupportedPlatform) << cls.toStdString();
            const TString text = e.CollateMessagesForLog();
            EXPECT_TRUE(text.contains(u"not available yet")) << text.toStdString();
            // The quotes are part of the match, so the class must appear as a whole name; without
            // them a class whose name is contained in another word of the message would pass by
            // chance.
            EXPECT_TRUE(text.contains(u"\"" + cls + u"\"")) << text.toStdString();
        }
    }
}

} // namespace
