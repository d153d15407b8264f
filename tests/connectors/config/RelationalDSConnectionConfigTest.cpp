// Every relational configuration creator against its row: class, port, type label, cross-database
// answer, authentication, switches and what the constructor and Init set.

#include "ConfigFixture.h"
#include "connectors/config/AWSEMRConnectionConfig.h"
#include "connectors/config/AsterNClusterConnectionConfig.h"
#include "connectors/config/AuroraConnectionConfig.h"
#include "connectors/config/BigQueryConnectionConfig.h"
#include "connectors/config/BigSQLConnectionConfig.h"
#include "connectors/config/ClouderaConnectionConfig.h"
#include "connectors/config/DB2ConnectionConfig.h"
#include "connectors/config/DataStaxConnectionConfig.h"
#include "connectors/config/EXASolutionConnectionConfig.h"
#include "connectors/config/FirebirdConnectionConfig.h"
#include "connectors/config/GoogleCloudSQLConnectionConfig.h"
#include "connectors/config/GreenplumConnectionConfig.h"
#include "connectors/config/HanaConnectionConfig.h"
#include "connectors/config/HortonWorksConnectionConfig.h"
#include "connectors/config/InformaticaConnectionConfig.h"
#include "connectors/config/MapRConnectionConfig.h"
#include "connectors/config/MarkLogicConnectionConfig.h"
#include "connectors/config/MonetDBConnectionConfig.h"
#include "connectors/config/MySQLConnectionConfig.h"
#include "connectors/config/NetezzaConnectionConfig.h"
#include "connectors/config/OracleConnectionConfig.h"
#include "connectors/config/ParAccelConnectionConfig.h"
#include "connectors/config/PostgreSQLConnectionConfig.h"
#include "connectors/config/ProgressOpenEdgeConnectionConfig.h"
#include "connectors/config/RedShiftConnectionConfig.h"
#include "connectors/config/SQLServerConnectionConfig.h"
#include "connectors/config/SalesforceConnectionConfig.h"
#include "connectors/config/SparkConnectionConfig.h"
#include "connectors/config/SplunkConnectionConfig.h"
#include "connectors/config/SybaseASEConnectionConfig.h"
#include "connectors/config/SybaseIQConnectionConfig.h"
#include "connectors/config/VectorWiseConnectionConfig.h"
#include "connectors/config/VerticaConnectionConfig.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/JoinDescription.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/XMLTokens.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace {

using Creator = RefCntPtr<BaseConnectionConfig> (*)(RefCntPtr<DataSource>);

// The switches of a connection page; a row lists those that answer true.
enum Switch : unsigned {
    // Each switch has a bit of its own, so a page's answers fit in one number and a row can join
    // them with |. The fixed unsigned base type makes Server | Port an unsigned value, 3, which
    // fits Row::switches without a cast.
    Server = 1u << 0,
    Port = 1u << 1,
    DBName = 1u << 2,
    // Only the Firebird row sets this, next to DBName.
    DBBrowse = 1u << 3,
    Service = 1u << 4,
    // Only Oracle sets this together with Service; Informatica shows the service prompt without
    // it.
    ServiceOptional = 1u << 5,
    Uncommitted = 1u << 6,
    SSL = 1u << 7,
    // This and SSLCert appear together in the Aurora, GoogleCloudSQL and MySQL rows. PostgreSQL,
    // RedShift and SQLServer show the SSL checkbox with neither.
    ImportSSLCert = 1u << 8,
    SSLCert = 1u << 9,
    // Each row with this bit also has DBName. The reverse does not hold: Informatica prompts for a
    // database name without it.
    PreConnect = 1u << 10,
};

// Packs eleven yes-or-no answers into one number, so a single comparison checks them all.
// SQLServer, for example, gives Server 1, Uncommitted 64 and SSL 128, together 193. A switch added
// to the enum needs a line here as well, or its bit stays 0 and a row that lists it fails.
unsigned SwitchesOf(const RelationalDSConnectionConfig& c) {
    unsigned s = 0;
    s |= c.ShowServerPrompt() ? unsigned(Server) : 0u;
    s |= c.ShowPortPrompt() ? unsigned(Port) : 0u;
    s |= c.ShowDBNamePrompt() ? unsigned(DBName) : 0u;
    s |= c.ShowDBBrowseButton() ? unsigned(DBBrowse) : 0u;
    s |= c.ShowServicePrompt() ? unsigned(Service) : 0u;
    s |= c.ServiceNameOptional() ? unsigned(ServiceOptional) : 0u;
    s |= c.ShowUncommittedDataCheckbox() ? unsigned(Uncommitted) : 0u;
    s |= c.ShowSSLCheckbox() ? unsigned(SSL) : 0u;
    s |= c.ShowImportSSLCertLabel() ? unsigned(ImportSSLCert) : 0u;
    s |= c.SSLRequiresCertificate() ? unsigned(SSLCert) : 0u;
    s |= c.HasPreConnectDatabase() ? unsigned(PreConnect) : 0u;
    return s;
}

// Marks a row whose class sets no default port. The test turns it into empty text before
// comparing, so it is never expected as an actual answer; Oracle's row instead spells out an empty
// port.
constexpr std::u16string_view kBasePort = u"<base>";
// Cross-database answer: the base's (empty) text, or the truth text.
enum class Cross { Base, True, False };

// Holds the expected answers of one relational configuration class. The text fields are views that
// own nothing, so they must refer to constants or literals that live as long as the program.
struct Row {
    const char* name;
    Creator create;
    std::u16string_view classAttr;
    std::u16string_view port;
    StringId typeLabel;
    Cross cross;
    int mode;
    std::vector<int> options;
    // Not necessarily the first option: Oracle and SybaseIQ offer {2, 0} with 0 as the default,
    // while SQLServer offers {3, 0} with 3 and VectorWise {6, 0} with 6.
    int defaultOption;
    unsigned switches;
    // Constructor flags: databases, schemas.
    bool databases;
    // Independent of databases: SybaseASE has both, MySQL only databases, Hana only schemas, and
    // Salesforce and Splunk neither.
    bool schemas;
    // True for Aurora, GoogleCloudSQL, MySQL and SQLServer, which have databases but no database
    // name prompt. It says whether the database is among the attributes that may be removed once a
    // connection has failed.
    bool removesDatabaseAfterFailure;
    // Says whether Init copies the database out of its parameters. The rows where it is true all
    // prompt for a database name, but the prompt alone does not imply it: Vertica and
    // AsterNCluster prompt and still leave the name empty.
    bool databaseFromParameters;
};

// Base answers: user name and password (mode 1, option 0), the server prompt, databases but no
// schemas, no default port.
const std::vector<int> kBaseOptions{0};

// Turns a full argument list into a Row, so leaving out a field is a compile error instead of a
// silently defaulted member. The order must match the struct, and the four closing booleans need
// care, since swapping two of them still compiles. The options arrive by value, so moving them
// empties the copy and leaves kBaseOptions intact for the next row.
Row Rel(const char* name, Creator create, std::u16string_view classAttr, std::u16string_view port,
        StringId typeLabel, Cross cross, int mode, std::vector<int> options, int defaultOption,
        unsigned switches, bool databases, bool schemas, bool removesDatabaseAfterFailure,
        bool databaseFromParameters) {
    return {name,
            create,
            classAttr,
            port,
            typeLabel,
            cross,
            mode,
            std::move(options),
            defaultOption,
            switches,
            databases,
            schemas,
            removesDatabaseAfterFailure,
            databaseFromParameters};
}
// The table is built once, on the first call, and the reference stays valid until the program
// ends. Class and port do not always come from the same constants: Cloudera uses the Hive class
// and port, while HortonWorks, MapR and Spark have their own class but the Hive port. The rows
// with mode 3 are the ones that offer two authentication options: Oracle, SQLServer, SybaseIQ and
// VectorWise.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows{
        Rel("AsterNCluster", &CreateAsterNClusterConnectionConfig, AsterNClusterConstants::valueClassAttr,
            AsterNClusterConstants::valueDefaultPort, 80, Cross::False, 1, kBaseOptions, 0,
            Server | Port | DBName | PreConnect, true, true, false, false),
        Rel("Aurora", &CreateAuroraConnectionConfig, AuroraConstants::valueClassAttr,
            AuroraConstants::valueDefaultPort, 6512, Cross::False, 2, kBaseOptions, 0,
            Server | Port | SSL | ImportSSLCert | SSLCert, true, false, true, false),
        Rel("AWSEMR", &CreateAWSEMRConnectionConfig, AWSEMRConstants::valueClassAttr,
            AWSEMRConstants::valueDefaultPort, 6509, Cross::Base, 6, kBaseOptions, 0, Server | Port, false,
            true, false, false),
        Rel("BigQuery", &CreateBigQueryConnectionConfig, BigQueryConstants::valueClassAttr, kBasePort, 99,
            Cross::Base, 1, kBaseOptions, 0, Server, true, true, false, false),
        Rel("BigSQL", &CreateBigSQLConnectionConfig, BigSQLConstants::valueClassAttr,
            BigSQLConstants::valueDefaultPort, 6898, Cross::False, 1, kBaseOptions, 0,
            Server | Port | DBName | PreConnect, true, true, false, true),
        Rel("Cloudera", &CreateClouderaConnectionConfig, HiveConstants::valueClassAttr,
            HiveConstants::valueDefaultPort, 6466, Cross::True, 6, kBaseOptions, 0, Server | Port, false,
            true, false, false),
        Rel("DataStax", &CreateDataStaxConnectionConfig, DataStaxConstants::valueClassAttr,
            DataStaxConstants::valueDefaultPort, 6518, Cross::Base, 0, kBaseOptions, 0, Server | Port, false,
            true, false, false),
        Rel("DB2", &CreateDB2ConnectionConfig, DB2Constants::valueClassAttr, DB2Constants::valueDefaultPort,
            67, Cross::False, 2, kBaseOptions, 0, Server | Port | DBName | PreConnect, true, true, false,
            true),
        Rel("EXASolution", &CreateEXASolutionConnectionConfig, EXASolutionConstants::valueClassAttr,
            EXASolutionConstants::valueDefaultPort, 6886, Cross::True, 1, kBaseOptions, 0, Server | Port,
            false, true, false, false),
        Rel("Firebird", &CreateFirebirdConnectionConfig, FirebirdConstants::valueClassAttr,
            FirebirdConstants::valueDefaultPort, 64, Cross::Base, 1, kBaseOptions, 0,
            Server | Port | DBName | DBBrowse | PreConnect, true, false, false, true),
        Rel("GoogleCloudSQL", &CreateGoogleCloudSQLConnectionConfig, GoogleCloudSQLConstants::valueClassAttr,
            GoogleCloudSQLConstants::valueDefaultPort, 6520, Cross::False, 2, kBaseOptions, 0,
            Server | Port | SSL | ImportSSLCert | SSLCert, true, false, true, false),
        Rel("Greenplum", &CreateGreenplumConnectionConfig, GreenplumConstants::valueClassAttr,
            GreenplumConstants::valueDefaultPort, 73, Cross::False, 1, kBaseOptions, 0,
            Server | Port | DBName | PreConnect, true, false, false, true),
        Rel("Hana", &CreateHanaConnectionConfig, HanaConstants::valueClassAttr,
            HanaConstants::valueDefaultPort, 6881, Cross::True, 1, kBaseOptions, 0, Server | Port, false,
            true, false, false),
        Rel("HortonWorks", &CreateHortonWorksConnectionConfig, HortonWorksConstants::valueClassAttr,
            HiveConstants::valueDefaultPort, 6506, Cross::Base, 6, kBaseOptions, 0, Server | Port, false,
            true, false, false),
        Rel("Informatica", &CreateInformaticaConnectionConfig, InformaticaConstants::valueClassAttr,
            InformaticaConstants::valueDefaultPort, 6892, Cross::Base, 1, {0}, 0,
            Server | Port | DBName | Service, false, true, false, false),
        Rel("MapR", &CreateMapRConnectionConfig, MapRConstants::valueClassAttr,
            HiveConstants::valueDefaultPort, 6499, Cross::Base, 6, kBaseOptions, 0, Server | Port, false,
            true, false, false),
        Rel("MarkLogic", &CreateMarkLogicConnectionConfig, MarkLogicConstants::valueClassAttr,
            MarkLogicConstants::valueDefaultPort, 6502, Cross::Base, 1, kBaseOptions, 0, Server | Port, false,
            true, false, false),
        Rel("MonetDB", &CreateMonetDBConnectionConfig, MonetDBConstants::valueClassAttr, u"50000", 86,
            Cross::False, 1, kBaseOptions, 0, Server | Port | DBName | PreConnect, true, true, false, false),
        Rel("MySQL", &CreateMySQLConnectionConfig, MySQLConstants::valueClassAttr,
            MySQLConstants::valueDefaultPort, 61, Cross::False, 2, kBaseOptions, 0,
            Server | Port | SSL | ImportSSLCert | SSLCert, true, false, true, false),
        Rel("Netezza", &CreateNetezzaConnectionConfig, NetezzaConstants::valueClassAttr,
            NetezzaConstants::valueDefaultPort, 68, Cross::False, 1, kBaseOptions, 0,
            Server | Port | DBName | PreConnect, true, false, false, true),
        Rel("Oracle", &CreateOracleConnectionConfig, OracleConstants::valueClassAttr, u"", 60, Cross::True, 3,
            {2, 0}, 0, Server | Port | Service | ServiceOptional, false, true, false, false),
        Rel("ParAccel", &CreateParAccelConnectionConfig, ParAccelConstants::valueClassAttr,
            ParAccelConstants::valueDefaultPort, 74, Cross::False, 1, kBaseOptions, 0,
            Server | Port | DBName | PreConnect, true, true, false, false),
        Rel("PostgreSQL", &CreatePostgreSQLConnectionConfig, PostgreSQLConstants::valueClassAttr,
            PostgreSQLConstants::valueDefaultPort, 65, Cross::False, 1, kBaseOptions, 0,
            Server | Port | DBName | SSL | PreConnect, true, false, false, true),
        Rel("ProgressOpenEdge", &CreateProgressOpenEdgeConnectionConfig,
            ProgressOpenEdgeConstants::valueClassAttr, ProgressOpenEdgeConstants::valueDefaultPort, 75,
            Cross::False, 2, kBaseOptions, 0, Server | Port | DBName | PreConnect, true, false, false, true),
        Rel("RedShift", &CreateRedShiftConnectionConfig, RedShiftConstants::valueClassAttr,
            RedShiftConstants::valueDefaultPort, 76, Cross::True, 1, kBaseOptions, 0,
            Server | Port | DBName | SSL | PreConnect, true, true, false, false),
        Rel("Salesforce", &CreateSalesforceConnectionConfig, SalesforceConstants::valueClassAttr, kBasePort,
            6560, Cross::False, 1, kBaseOptions, 0, Server, false, false, false, false),
        Rel("Spark", &CreateSparkConnectionConfig, SparkConstants::valueClassAttr,
            HiveConstants::valueDefaultPort, 6515, Cross::Base, 6, kBaseOptions, 0, Server | Port, false,
            true, false, false),
        Rel("Splunk", &CreateSplunkConnectionConfig, SplunkConstants::valueClassAttr,
            SplunkConstants::valueDefaultPort, 6889, Cross::Base, 1, kBaseOptions, 0, Server | Port, false,
            false, false, false),
        Rel("SQLServer", &CreateSQLServerConnectionConfig, SQLServerConstants::valueClassAttr, kBasePort, 58,
            Cross::False, 3, {3, 0}, 3, Server | Uncommitted | SSL, true, false, true, false),
        Rel("SybaseASE", &CreateSybaseASEConnectionConfig, SybaseASEConstants::valueClassAttr,
            SybaseASEConstants::valueDefaultPort, 6523, Cross::True, 1, kBaseOptions, 0, Server | Port, true,
            true, false, false),
        Rel("SybaseIQ", &CreateSybaseIQConnectionConfig, SybaseIQConstants::valueClassAttr,
            SybaseIQConstants::valueDefaultPort, 77, Cross::True, 3, {2, 0}, 0,
            Server | Port | DBName | PreConnect, true, true, false, false),
        Rel("VectorWise", &CreateVectorWiseConnectionConfig, VectorWiseConstants::valueClassAttr, kBasePort,
            83, Cross::False, 3, {6, 0}, 6, Server | DBName | PreConnect, true, true, false, false),
        Rel("Vertica", &CreateVerticaConnectionConfig, VerticaConstants::valueClassAttr,
            VerticaConstants::valueDefaultPort, 66, Cross::True, 1, kBaseOptions, 0,
            Server | Port | DBName | PreConnect, true, true, false, false),
    };
    return rows;
}

// Builds the row's configuration through its creator. The attributes are taken by value, so the
// class can be written into them without touching the caller's map; a class the caller passed in
// is overwritten by the row's.
RefCntPtr<RelationalDSConnectionConfig> Make(const Row& row, ConnectionAttributes attrs = {}) {
    attrs[TString(DataConnection::attrClass)] = TString(row.classAttr);
    auto config = DynamicPointerCast<RelationalDSConnectionConfig>(row.create(MakeDataSource(attrs)));
    // Records a failure but goes on and returns null, since a fatal assertion cannot be used in a
    // function with a return value. A caller that uses the result should assert on it first.
    EXPECT_TRUE(config) << row.name;
    return config;
}

class RelationalConfigRows : public ::testing::TestWithParam<Row> {};

TEST_P(RelationalConfigRows, AnswersAsItsRowSays) {
    const Row& row = GetParam();
    const auto config = Make(row);
    ASSERT_TRUE(config);
    // One reference means that config is the sole owner; the temporaries made by the creator and
    // the cast have released theirs.
    EXPECT_EQ(config->GetRefCount(), 1);
    EXPECT_EQ(config->GetConnectionClass(), TString(row.classAttr));
    EXPECT_EQ(config->GetConnectionType(), BaseConnectionConfig::ConnectionTypeServer);
    // kBasePort is compared by its text, so a class whose real default were that same text could
    // not be told apart from the marker.
    EXPECT_EQ(config->GetDefaultPort(), row.port == kBasePort ? TString() : TString(row.port));
    EXPECT_EQ(config->GetAuthenticationMode(), row.mode);
    EXPECT_EQ(config->GetAuthenticationOptions(), row.options);
    EXPECT_EQ(config->GetDefaultAuthenticationOption(), row.defaultOption);
    // On failure the XOR prints just the bits that differ, in hex. If the row says Server | Port,
    // 3, and the class answers Server alone, 1, the message shows 2, which is the Port bit.
    EXPECT_EQ(SwitchesOf(*config), row.switches) << std::hex << (SwitchesOf(*config) ^ row.switches);
    EXPECT_EQ(config->HasDatabases(), row.databases);
    EXPECT_EQ(config->HasSchemas(), row.schemas);
    // Counting the key and comparing with 0 gives a yes or no, so the row needs no list of the
    // other attributes that may be removable.
    EXPECT_EQ(config->GetRemovableFailedConnectionAttributes().count(TString(DataConnection::attrDatabase)) !=
                  0,
              row.removesDatabaseAfterFailure);

    // The table name is a mere argument here: the label and the cross-database answer are expected
    // to depend on the class alone.
    const QualifiedName table(u"s", u"t");
    EXPECT_EQ(config->ValueForProperty(table, TString(JoinDescription::ConnectionTypeLabel)),
              LookupTStr(row.typeLabel));
    // The check above compares two texts and would also pass if both were the same unusable one.
    // This one looks at the text itself and rejects a label that begins with a hash sign.
    EXPECT_FALSE(LookupTStr(row.typeLabel).startsWith(u"#"));
    const TString cross = config->ValueForProperty(table, TString(JoinDescription::AllowCrossDatabaseJoin));
    // Base and False are separate outcomes: Base expects empty text, meaning that the class gives
    // no answer, while False expects the explicit false text. Treating empty text as false would
    // hide a class that lost its own answer.
    switch (row.cross) {
    case Cross::Base:
        EXPECT_EQ(cross, TString());
        break;
    case Cross::True:
        EXPECT_EQ(cross, TString(XMLTokens::valueTrue));
        break;
    case Cross::False:
        EXPECT_EQ(cross, TString(XMLTokens::valueFalse));
        break;
    }
    // A property no member knows gives the base's (empty) answer, the empty name too.
    EXPECT_EQ(config->ValueForProperty(table, u"no-such-property"), TString());
    // An empty property name must fall through like an unknown one, without matching a member or
    // throwing.
    EXPECT_EQ(config->ValueForProperty(table, TString()), TString());
}

// Server, port and user name are expected in every row; only the database depends on the class.
// That catches both a class that stops taking the database and one that starts to.
TEST_P(RelationalConfigRows, InitTakesTheDatabaseOnlyWhereTheRowSays) {
    const Row& row = GetParam();
    const auto config = Make(row);
    // The four texts are server, port, database and user, in that order. They all differ, so a
    // mix-up between them shows in the checks that follow.
    config->Init(MakeRefCnt<DSConnectorParams>(u"host1", u"1234", u"sales", u"ann"));
    EXPECT_EQ(config->GetConnectionAttribute(TString(DataConnection::attrServer)), u"host1");
    EXPECT_EQ(config->GetConnectionAttribute(TString(DataConnection::attrPort)), u"1234");
    EXPECT_EQ(config->GetConnectionAttribute(TString(DataConnection::attrUsername)), u"ann");
    // The false case expects an empty name, which proves that sales was dropped and not merely
    // stored under another rule.
    EXPECT_EQ(config->DatabaseName(), row.databaseFromParameters ? TString(u"sales") : TString());
}

TEST_P(RelationalConfigRows, InitWithoutParametersReachesTheNullHook) {
    const auto config = Make(GetParam());
    // Null parameters must end in the library's own exception for each class. An Init that
    // returned quietly or threw another type would fail here.
    EXPECT_THROW(config->Init(nullptr), VeltaraException);
}

INSTANTIATE_TEST_SUITE_P(AllCreators, RelationalConfigRows, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& param) {
                             // gtest adds this to the test name, so row names must be unique and
                             // made of letters, digits or underscores.
                             return std::string(param.param.name);
                         });

// There is no separate Cloudera class to expect: the creator's result has to report the Hive
// class, the same one its row in the table uses.
TEST(RelationalDSConnectionConfig, ClouderaConfigurationIsTheOneOfTheHiveClass) {
    const auto config = CreateClouderaConnectionConfig(MakeDataSource({
        {u"class", u"hadoophive"}
    }));
    EXPECT_EQ(config->GetConnectionClass(), TString(HiveConstants::valueClassAttr));
}

TEST(RelationalDSConnectionConfig, HanaDefaultPortNumberIsItsPortText) {
    const auto config =
        DynamicPointerCast<RelationalDSConnectionConfig>(CreateHanaConnectionConfig(MakeDataSource({})));
    // The first check ties the number to the port text, and the second pins the value. Without the
    // second, a constant changed by mistake would move both sides of the first and pass unnoticed.
    EXPECT_EQ(config->DefaultPortNum(), TString(HanaConstants::valueDefaultPort).toInt());
    EXPECT_EQ(config->DefaultPortNum(), 30015);
}

// The flag governs only whether the property is listed among the join table properties. Asking for
// its value directly works with the flag off too and gives empty text, so callers must not read an
// answer as proof that the property is offered.
TEST(RelationalDSConnectionConfig, HanaOffersTheTableEditingPropertyOnlyUnderItsFlag) {
    const TString editing(JoinDescription::HasTableEditingCommand);
    {
        // The inner braces end this scope before the second one below is created, so the two
        // settings of the flag never overlap.
        FeatureFlagsScope flags;
        flags.Set(HanaConnectionConfig::kTableEditingFeatureFlag, false);
        const auto config = CreateHanaConnectionConfig(MakeDataSource({}));
        EXPECT_EQ(config->GetJoinTableProperties().count(editing), 0u);
        // Still answered when asked: a plain SQL connection has no variables.
        EXPECT_EQ(DynamicPointerCast<RelationalDSConnectionConfig>(config)->ValueForProperty(
                      QualifiedName(u"t"), editing),
                  TString());
    }
    FeatureFlagsScope flags;
    flags.Set(HanaConnectionConfig::kTableEditingFeatureFlag, true);
    // A new configuration is created after the flag is set, so the result does not depend on
    // whether the flag is read during construction or on each call.
    EXPECT_EQ(CreateHanaConnectionConfig(MakeDataSource({}))->GetJoinTableProperties().count(editing), 1u);
}

// Overriding the mode alone must change the options, which shows that they are derived from the
// virtual GetAuthenticationMode. A list fixed in the SQLServerConnectionConfig constructor would
// fail, because a virtual call made there does not reach the subclass.
TEST(RelationalDSConnectionConfig, SQLServerOptionsFollowTheReportedMode) {
    class AlternativeAccountConfig : public SQLServerConnectionConfig {
    public:
        using SQLServerConnectionConfig::SQLServerConnectionConfig;
        int GetAuthenticationMode() const override { return 4; }
    };
    const auto plain = MakeRefCnt<SQLServerConnectionConfig>(MakeDataSource({}));
    EXPECT_EQ(plain->GetAuthenticationOptions(), (std::vector<int>{3, 0}));
    const auto alternative = MakeRefCnt<AlternativeAccountConfig>(MakeDataSource({}));
    // With mode 4 the second option turns from 0 into 1, while 3 stays first and remains the
    // default.
    EXPECT_EQ(alternative->GetAuthenticationOptions(), (std::vector<int>{3, 1}));
    EXPECT_EQ(alternative->GetDefaultAuthenticationOption(), 3);
}

} // namespace

namespace {

// The listing holds both ANN and ann for the user ann. The exact spelling comes last, so the
// expected ANN shows that the first match without regard to case wins and that no better match is
// looked for later.
TEST(OracleConnectionConfig, ChoosesTheFirstSchemaNamedLikeTheUserWithoutRegardToCase) {
    // The scope has to exist before the schemas are enumerated, and its class text must equal the
    // class attribute given below, because that is the name the listing protocol is registered
    // under.
    TableListingScope tables(u"oracle", {
                                            {QualifiedName(u"HR", u"T0"), QualifiedName(u"ANN", u"T1"),
                                             QualifiedName(u"ann", u"T2")}
    });
    const auto config = MakeRefCnt<OracleConnectionConfig>(MakeDataSource({
        {u"class",    u"oracle"},
        {u"username", u"ann"   }
    }));
    std::vector<TString> schemas;
    EXPECT_EQ(config->EnumerateSchemasForUser(schemas), 0);
    // The names come back in listing order, and ANN and ann both stay: case is ignored when
    // choosing a schema, not when collecting the names.
    EXPECT_EQ(schemas, (std::vector<TString>{u"HR", u"ANN", u"ann"}));
    EXPECT_EQ(config->SchemaName(), u"ANN");
}

TEST(OracleConnectionConfig, KeepsAUsableSchemaAndReportsAListingFailure) {
    // The only schema listed matches the user name, so it would be the automatic choice if none
    // were set.
    TableListingScope tables(u"oracle", {{QualifiedName(u"ANN", u"T1")}});
    const auto chosen = MakeRefCnt<OracleConnectionConfig>(MakeDataSource({
        {u"class",    u"oracle"},
        {u"username", u"ann"   },
        {u"schema",   u"HR"    }
    }));
    std::vector<TString> schemas;
    EXPECT_EQ(chosen->EnumerateSchemasForUser(schemas), 0);
    // HR stays although the listing does not contain it: a schema that is already set is neither
    // replaced by the user's match nor checked against the names found.
    EXPECT_EQ(chosen->SchemaName(), u"HR");

    // Without a data source there is nothing to list from. The call has to report that through a
    // non-zero result, not by throwing. The vector still holds the names from the first call, so
    // its content says nothing here.
    const auto orphan = MakeRefCnt<OracleConnectionConfig>(nullptr);
    EXPECT_NE(orphan->EnumerateSchemasForUser(schemas), 0);
}

} // namespace
