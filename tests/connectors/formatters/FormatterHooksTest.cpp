// Each formatter hook fills the six document registries of its class, with the platform's defaults
// where the class has no callback of its own, and nothing for a class that is not registered.

#include "connectors/formatters/FormatterHooks.h"

#include "FormatterFixture.h"
#include "connectors/formatters/ConnectionPropertyFormatters.h"
#include "connectors/formatters/ConnectionWriters.h"
#include "connectors/formatters/DatabaseVariableConnections.h"
#include "connectors/formatters/GoogleSecretAttributes.h"
#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zynmixins/GenericODBCFormatter.h"
#include "platform/zynmixins/ProgressOpenEdgeFormatter.h"
#include "platform/zynmixins/SybaseIQFormatter.h"

namespace {

// Checks the registration hooks against a table: a row names a hook, a class and the six callbacks
// expected afterwards, and two parameterised tests run each row, once with the class registered
// and once without. Expected values start from the defaults of Generic or DataClass, and chained
// calls replace single slots, so a row spells out just what is particular to its class. Registered
// reads the registries back into the same struct, which makes the check one comparison. The
// registries are static and shared, so every test holds a DocumentRegistriesScope. The last test
// calls the platform's entry points instead of comparing pointers.
struct Entries {
    // Registered, Generic and DataClass fill these fields by position, so a change of order here
    // has to be made in all three. A null field stands for a class without an entry in that
    // registry.
    ConnectionPropertyFormatter::DataFormatter data = nullptr;
    ConnectionPropertyFormatter::TableNameFormatter tableName = nullptr;
    DataConnectionFormatter::ConnectionFilesLister files = nullptr;
    DataConnectionFormatter::OutputFormatter output = nullptr;
    DataSourceParser::ConnectionResolver resolver = nullptr;
    DataSourceDOMCompare::Normaliser normaliser = nullptr;
    // The defaulted comparison covers every field, so one added later takes part without further
    // work.
    friend bool operator==(const Entries&, const Entries&) = default;

    // This and the four methods below return a changed copy and leave the object as it was, which
    // is what lets them be chained. DataClass(f).Output(g).Normaliser(h), for example, replaces
    // two slots and keeps the other four.
    Entries TableName(ConnectionPropertyFormatter::TableNameFormatter f) const {
        return Copy([&](Entries& e) { e.tableName = f; });
    }
    Entries Files(DataConnectionFormatter::ConnectionFilesLister f) const {
        return Copy([&](Entries& e) { e.files = f; });
    }
    Entries Output(DataConnectionFormatter::OutputFormatter f) const {
        return Copy([&](Entries& e) { e.output = f; });
    }
    Entries Resolver(DataSourceParser::ConnectionResolver f) const {
        return Copy([&](Entries& e) { e.resolver = f; });
    }
    Entries Normaliser(DataSourceDOMCompare::Normaliser f) const {
        return Copy([&](Entries& e) { e.normaliser = f; });
    }

private:
    // The edit gets the copy by reference, so the setters differ only in the field they assign.
    template <class F> Entries Copy(F edit) const {
        Entries e = *this;
        edit(e);
        return e;
    }
};

// The return type comes from the registry's own mapped type, so one template serves all six
// registries. A missing entry and an entry holding null both come out as null and cannot be told
// apart in the comparison.
template <class R> typename R::mapped_type Get(const R& registry, const TString& cls) {
    const auto* entry = registry.Find(cls);
    return entry ? *entry : nullptr;
}

// Takes a snapshot of what is registered for the class at the moment of the call, so it has to be
// called after the hook has run.
Entries Registered(const TString& cls) {
    return {Get(ConnectionPropertyFormatter::sDataFormatters, cls),
            Get(ConnectionPropertyFormatter::sTableNameFormatters, cls),
            Get(DataConnectionFormatter::sGetConnectionFiles, cls),
            Get(DataConnectionFormatter::sFormatters, cls),
            Get(DataSourceParser::sResolveConnectionRegistry, cls),
            Get(DataSourceDOMCompare::sNormaliseConnectionRegistry, cls)};
}

// The defaults of classes based on generic ODBC: table names and output come from
// GenericODBCFormatter, while files, resolver and normaliser are those of DataClassFormatter. The
// property callback is a parameter because it has no common default.
Entries Generic(ConnectionPropertyFormatter::DataFormatter data) {
    return {data,
            &GenericODBCFormatter::FormatTableName,
            &DataClassFormatter::GetConnectionFiles,
            &GenericODBCFormatter::OutputConnection,
            &DataClassFormatter::ResolveConnection,
            &DataClassFormatter::NormaliseConnection};
}

// Differs from Generic in two slots only, the table name and the output, which here come from
// DataClassFormatter as well. A row built on the wrong one of the two fails in those slots unless
// it overrides both.
Entries DataClass(ConnectionPropertyFormatter::DataFormatter data) {
    return {data,
            &DataClassFormatter::FormatTableName,
            &DataClassFormatter::GetConnectionFiles,
            &DataClassFormatter::OutputConnection,
            &DataClassFormatter::ResolveConnection,
            &DataClassFormatter::NormaliseConnection};
}

struct HookRow {
    const char* name;
    // The hook is told which class to register, so a single hook can serve several classes. The
    // BigSQL and DB2 rows run the same hook with different class names.
    void (*hook)(const TString&);
    const char16_t* classAttr;
    Entries expected;
};

HookRow Hook(const char* name, void (*hook)(const TString&), const char16_t* classAttr, Entries expected) {
    return {name, hook, classAttr, expected};
}

// To read a row, start from the defaults and apply the overrides. Greenplum takes Generic and
// replaces the output: its properties and output are its own, its table names come from
// GenericODBCFormatter, and files, resolver and normaliser come from DataClassFormatter. Aurora
// and GoogleCloudSQL have properties of their own but share the output and normaliser of MySQL.
std::vector<HookRow> HookRows() {
    // The first argument becomes part of the test's name, so it must be unique in this list and
    // consist of letters, digits and underscores. A resolver of DoNothing, as for GoogleAnalytics,
    // is a real entry and not the same as an empty slot.
    return {
        Hook("AsterNCluster", &RegisterAsterNClusterFormatters, u"asterncluster",
             Generic(&AsterNClusterFormatter::FormatProperties)),
        Hook("Aurora", &RegisterAuroraFormatters, u"aurora",
             DataClass(&AuroraFormatter::FormatProperties)
                 .Output(&MySQLFormatter::OutputConnection)
                 .Normaliser(&MySQLFormatter::NormaliseConnection)),
        Hook("AWSEMR", &RegisterAWSEMRFormatters, u"awshadoophive",
             Generic(&AWSEMRFormatter::FormatProperties)),
        Hook("BigQuery", &RegisterBigQueryFormatters, u"bigquery",
             DataClass(&BigQueryFormatter::FormatProperties).Output(&BigQueryFormatter::OutputConnection)),
        Hook(
            "CubeDenorm", &RegisterCubeDenormFormatters, u"cubedenorm",
            DataClass(&CubeDenormFormatter::FormatProperties).Output(&CubeDenormFormatter::OutputConnection)),
        Hook("DataStax", &RegisterDataStaxFormatters, u"datastax",
             Generic(&DataStaxFormatter::FormatProperties)),
        Hook("BigSQL", &RegisterDB2Formatters, u"bigsql",
             DataClass(&DB2Formatter::FormatProperties).TableName(&DB2Formatter::FormatTableName)),
        Hook("DB2", &RegisterDB2Formatters, u"db2",
             DataClass(&DB2Formatter::FormatProperties).TableName(&DB2Formatter::FormatTableName)),
        Hook("EXASolution", &RegisterEXASolutionFormatters, u"exasolution",
             Generic(&EXASolutionFormatter::FormatProperties)),
        Hook("Gemini", &RegisterGeminiFormatters, u"powerpivot",
             DataClass(&GeminiFormatter::FormatProperties)
                 .Files(&GeminiFormatter::GetConnectionFiles)
                 .Output(&GeminiFormatter::OutputConnection)
                 .Resolver(&GeminiFormatter::ResolveConnection)),
        Hook("GoogleAnalytics", &RegisterGoogleAnalyticsFormatters, u"google-analytics",
             DataClass(&GoogleAnalyticsFormatter::FormatProperties)
                 .Output(&GoogleAnalyticsFormatter::OutputConnection)
                 .Resolver(&DoNothing)
                 .Normaliser(&GoogleAnalyticsFormatter::NormaliseConnection)),
        Hook("GoogleCloudSQL", &RegisterGoogleCloudSQLFormatters, u"googlecloudsql",
             DataClass(&GoogleCloudSQLFormatter::FormatProperties)
                 .Output(&MySQLFormatter::OutputConnection)
                 .Normaliser(&MySQLFormatter::NormaliseConnection)),
        Hook("Greenplum", &RegisterGreenplumFormatters, u"greenplum",
             Generic(&GreenplumFormatter::FormatProperties).Output(&GreenplumFormatter::OutputConnection)),
        Hook("Hana", &RegisterHanaFormatters, u"saphana",
             Generic(&HanaFormatter::FormatProperties).Output(&HanaFormatter::OutputConnection)),
        Hook("Hive", &RegisterHiveFormatters, u"hadoophive", Generic(&HiveFormatter::FormatProperties)),
        Hook("HortonWorks", &RegisterHortonWorksFormatters, u"hortonworkshadoophive",
             Generic(&HortonWorksFormatter::FormatProperties)),
        Hook("Informatica", &RegisterInformaticaFormatters, u"informatica",
             Generic(&InformaticaFormatter::FormatProperties)),
        Hook("MapR", &RegisterMapRFormatters, u"maprhadoophive", Generic(&MapRFormatter::FormatProperties)),
        Hook("MonetDB", &RegisterMonetDBFormatters, u"monetdb",
             Generic(&MonetDBFormatter::FormatProperties).Output(&MonetDBFormatter::OutputConnection)),
        Hook("MySQL", &RegisterMySQLFormatters, u"mysql",
             DataClass(&MySQLFormatter::FormatProperties)
                 .Output(&MySQLFormatter::OutputConnection)
                 .Normaliser(&MySQLFormatter::NormaliseConnection)),
        Hook("Oracle", &RegisterOracleFormatters, u"oracle",
             DataClass(&OracleFormatter::FormatProperties).TableName(&OracleFormatter::FormatTableName)),
        Hook("ParAccel", &RegisterParAccelFormatters, u"paraccel",
             Generic(&ParAccelFormatter::FormatProperties).Output(&ParAccelFormatter::OutputConnection)),
        Hook("PostgreSQL", &RegisterPostgreSQLFormatters, u"postgres",
             Generic(&PostgreSQLFormatter::FormatProperties)
                 .TableName(&PostgreSQLFormatter::FormatTableName)
                 .Output(&PostgreSQLFormatter::OutputConnection)),
        Hook("ProgressOpenEdge", &RegisterProgressOpenEdgeFormatters, u"progressopenedge",
             Generic(&ProgressOpenEdgeFormatter::FormatProperties)),
        Hook("RedShift", &RegisterRedShiftFormatters, u"redshift",
             Generic(&RedShiftFormatter::FormatProperties).TableName(&RedShiftFormatter::FormatTableName)),
        Hook("SapBW", &RegisterSapBWFormatters, u"sapbw",
             DataClass(&SapBWFormatter::FormatProperties).Output(&SapBWFormatter::OutputConnection)),
        Hook("Spark", &RegisterSparkFormatters, u"spark", Generic(&SparkFormatter::FormatProperties)),
        Hook("Splunk", &RegisterSplunkFormatters, u"splunk", Generic(&SplunkFormatter::FormatProperties)),
        Hook("SQLServer", &RegisterSQLServerFormatters, u"sqlserver",
             Generic(&SQLServerFormatter::FormatProperties)
                 .TableName(&SQLServerFormatter::FormatTableName)
                 .Output(&SQLServerFormatter::OutputConnection)),
        Hook("StatTransferDirect", &RegisterStatTransferDirectFormatters, u"stat-direct",
             DataClass(&StatTransferDirectFormatter::FormatProperties)
                 .Files(&StatTransferDirectFormatter::GetConnectionFiles)
                 .Output(&StatTransferDirectFormatter::OutputConnection)
                 .Resolver(&StatTransferDirectFormatter::ResolveConnection)
                 .Normaliser(&StatTransferDirectFormatter::NormaliseConnection)),
        Hook("SybaseASE", &RegisterSybaseASEFormatters, u"sybasease",
             Generic(&SybaseASEFormatter::FormatProperties).Output(&SybaseASEFormatter::OutputConnection)),
        Hook("SybaseIQ", &RegisterSybaseIQFormatters, u"sybaseiq",
             Generic(&SybaseIQFormatter::FormatProperties).Output(&SybaseIQFormatter::OutputConnection)),
        Hook("TBIO", &RegisterTBIOFormatters, u"teradata-olap", DataClass(&TBIOFormatter::FormatProperties)),
        Hook("VectorWise", &RegisterVectorWiseFormatters, u"vectorwise",
             Generic(&VectorWiseFormatter::FormatProperties).Output(&VectorWiseFormatter::OutputConnection)),
        Hook("Vertica", &RegisterVerticaFormatters, u"vertica",
             Generic(&VerticaFormatter::FormatProperties)
                 .TableName(&VerticaFormatter::FormatTableName)
                 .Output(&VerticaFormatter::OutputConnection)),
    };
}

class FormatterHookRows : public ::testing::TestWithParam<HookRow> {
protected:
    // GoogleTest builds a new fixture object for each test, so the registries are saved before a
    // row runs and put back after it, even when the row fails. Without this the entries of one row
    // would still be there for the next.
    DocumentRegistriesScope registries;
};

TEST_P(FormatterHookRows, FillsTheSixRegistriesOfARegisteredClass) {
    const HookRow& row = GetParam();
    // Has to come before the hook, which leaves a class alone when no connection is registered for
    // it, as the next test shows.
    registries.RegisterClasses({row.classAttr});
    row.hook(row.classAttr);
    // Compares all six slots at once. A failure names the row through the test's name but does not
    // say which slot differs.
    EXPECT_TRUE(Registered(row.classAttr) == row.expected);
}

// The same rows without RegisterClasses. The hook must then leave all six slots null; filling in
// even the defaults would fail the comparison.
TEST_P(FormatterHookRows, LeavesAClassWhoseConnectionIsNotRegistered) {
    const HookRow& row = GetParam();
    row.hook(row.classAttr);
    EXPECT_TRUE(Registered(row.classAttr) == Entries());
}

INSTANTIATE_TEST_SUITE_P(AllHooks, FormatterHookRows, ::testing::ValuesIn(HookRows()),
                         [](const ::testing::TestParamInfo<HookRow>& param) {
                             // Puts the row's name in place of the running index, so a failing
                             // test shows which hook it concerns.
                             return std::string(param.param.name);
                         });

// The rows above compare pointers only. Here three of the callbacks are reached the way a document
// reaches them, looked up by the connection's class.
TEST(FormatterHooks, RegisteredCallbacksServeTheDocumentEntryPoints) {
    // A plain TEST has no fixture to hold the scope, so it is a local, declared ahead of the
    // registrations it has to undo.
    DocumentRegistriesScope registries;
    registries.RegisterClasses({u"sqlserver"});
    RegisterSQLServerFormatters(u"sqlserver");
    const auto connection = MakeConnection({
        {u"class",          u"sqlserver"},
        {u"authentication", u"sspi"     },
        {u"username",       u"ann"      },
        {u"password",       u"S3cret"   }
    });
    XMLStringFormatter text(u"", u"");
    DataConnectionFormatter formatter(text, XMLOutputContext());
    // With secure information included, the missing user name below cannot be put down to the
    // general removal of secrets. It is left out although the connection has one, next to an
    // authentication of "sspi".
    formatter.SetIncludeSecureInfo(true);
    // WriteConnection in the fixture is handed a writer and calls it directly. This call names
    // none, so the formatter has to find it through the registry.
    formatter.OutputConnection(*connection);
    EXPECT_FALSE(text.GetString().contains(u"ann"));
    // The attributes passed along carry nothing but the class, which is enough to select the
    // callback. The schema "dbo" is dropped from the name, leaving "t".
    EXPECT_EQ(ConnectionPropertyFormatter::FormatTableName(QualifiedName(u"dbo", u"t"),
                                                           {
                                                               {u"class", u"sqlserver"}
    }),
              u"t");
    ConnectionPropertyFormatter properties;
    properties.FormatProperties(*connection);
    // Pins the identifier of the first property, so both the number and the order in which the
    // callback adds its properties matter.
    EXPECT_EQ(properties.GetProperties().front().valueId, 4385);
}

} // namespace
