// The properties each class shows for a connection, and the table names without the schema a user
// need not see.

#include "connectors/formatters/ConnectionPropertyFormatters.h"

#include "FormatterFixture.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/SQLUnionRelation.h"
#include "platform/zyndata/ServerLastUpdateSource.h"

namespace {

using Formatter = ConnectionPropertyFormatter::DataFormatter;

// The labels added, in order, with the type identifier first.
struct PropertyRow {
    // Becomes the last part of the generated test name, so it must be unique within the table and
    // hold nothing but letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* name;
    Formatter format;
    // Laid over the three attributes the test starts from. A row fills it where the formatter's
    // answer depends on an attribute, as with the authentication of SQL Server or the cube class.
    ConnectionAttributes attrs;
    // The expected value of the type property. Left empty, it says that the formatter must add no
    // type property at all, and the test then skips the check of the first property.
    std::optional<StringId> type;
    // The labels expected after the type. The type's own label, 3284, is left out here because the
    // test puts it in front whenever the row has a type.
    std::vector<StringId> labels;
};

// The order counts, since the test compares whole lists. Rows copy this list, so changing it
// changes the expectation of each class that names it.
const std::vector<StringId> kStandard{3281, 3282, 3272, 3283, 3288};
const std::vector<StringId> kServerVersionRelation{3281, 3282, 3283};

const std::vector<PropertyRow>& PropertyRows() {
    // Rows that share a formatter show where it branches. SQL Server lists 3288 for its own
    // accounts and omits it under sspi, and the cube rows take the type and labels of the cube's
    // class: sapbw gives 6526 with the same labels as the SapBW row. An unlisted cube class such
    // as oracle expects neither a type nor labels.
    static const std::vector<PropertyRow> rows{
        {"AsterNCluster",       &AsterNClusterFormatter::FormatProperties,      {}, 4602, kStandard                                 },
        {"Aurora",              &AuroraFormatter::FormatProperties,             {}, 6513, kStandard                                 },
        {"AWSEMR",              &AWSEMRFormatter::FormatProperties,             {}, 6510, kServerVersionRelation                    },
        {"BigQuery",            &BigQueryFormatter::FormatProperties,           {}, 99,   {6235, 3272, 3283}                        },
        {"DataStax",            &DataStaxFormatter::FormatProperties,           {}, 6519, kServerVersionRelation                    },
        {"DB2",                 &DB2Formatter::FormatProperties,                {}, 4189, kStandard                                 },
        {"EXASolution",         &EXASolutionFormatter::FormatProperties,        {}, 6885, kStandard                                 },
        {"GoogleAnalytics",
         &GoogleAnalyticsFormatter::FormatProperties,
         {},
         91,                                                                              {3288, 95, 96, 97, 259, 260, 98}          },
        {"GoogleCloudSQL",      &GoogleCloudSQLFormatter::FormatProperties,     {}, 6521, kStandard                                 },
        {"Greenplum",           &GreenplumFormatter::FormatProperties,          {}, 4598, kStandard                                 },
        {"Hana",                &HanaFormatter::FormatProperties,               {}, 6880, kStandard                                 },
        {"Hive",                &HiveFormatter::FormatProperties,               {}, 6467, kServerVersionRelation                    },
        {"HortonWorks",         &HortonWorksFormatter::FormatProperties,        {}, 6507, kServerVersionRelation                    },
        {"Informatica",         &InformaticaFormatter::FormatProperties,        {}, 6891, kStandard                                 },
        {"MapR",                &MapRFormatter::FormatProperties,               {}, 6500, kServerVersionRelation                    },
        {"MonetDB",             &MonetDBFormatter::FormatProperties,            {}, 85,   kStandard                                 },
        {"MySQL",               &MySQLFormatter::FormatProperties,              {}, 4397, kStandard                                 },
        {"Oracle",              &OracleFormatter::FormatProperties,             {}, 4588, {3281, 3282, 3283, 3288}                  },
        {"ParAccel",            &ParAccelFormatter::FormatProperties,           {}, 4599, kStandard                                 },
        {"PostgreSQL",          &PostgreSQLFormatter::FormatProperties,         {}, 4595, kStandard                                 },
        {"RedShift",            &RedShiftFormatter::FormatProperties,           {}, 101,  kStandard                                 },
        {"SapBW",               &SapBWFormatter::FormatProperties,              {}, 6526, {3281, 3282, 6527, 6528, 3288, 3272, 3271}},
        {"Spark",               &SparkFormatter::FormatProperties,              {}, 6516, kServerVersionRelation                    },
        {"Splunk",              &SplunkFormatter::FormatProperties,             {}, 6888, kStandard                                 },
        {"SQLServerOwnAccount",
         &SQLServerFormatter::FormatProperties,
         {{u"authentication", u"sqlserver"}},
         4385,                                                                            {3281, 3282, 3272, 3283, 3288}            },
        {"SQLServerIntegrated",
         &SQLServerFormatter::FormatProperties,
         {{u"authentication", u"sspi"}},
         4385,                                                                            {3281, 3282, 3272, 3283}                  },
        {"StatTransfer",        &StatTransferDirectFormatter::FormatProperties, {}, 108,  {3273, 3274}                              },
        {"SybaseASE",           &SybaseASEFormatter::FormatProperties,          {}, 6524, kStandard                                 },
        {"TeradataOLAP",        &TBIOFormatter::FormatProperties,               {}, 106,  {3281, 3282, 3288, 3272, 3271}            },
        {"VectorWise",          &VectorWiseFormatter::FormatProperties,         {}, 82,   kStandard                                 },
        {"Vertica",             &VerticaFormatter::FormatProperties,            {}, 4596, kStandard                                 },
        {"PowerPivotLocal",
         &GeminiFormatter::FormatProperties,
         {{u"excel-location", u"local"}},
         4604,                                                                            {3274, 3282}                              },
        {"PowerPivotServer",
         &GeminiFormatter::FormatProperties,
         {{u"excel-location", u"sharepoint"}},
         4605,                                                                            {3274, 3282}                              },
        {"CubeDenormEssbase",
         &CubeDenormFormatter::FormatProperties,
         {{u"cube-connection-class", u"essbase"}},
         62,                                                                              {3281, 3282, 3272, 3271}                  },
        {"CubeDenormSapBW",
         &CubeDenormFormatter::FormatProperties,
         {{u"cube-connection-class", u"sapbw"}},
         6526,                                                                            {3281, 3282, 6527, 6528, 3288, 3272, 3271}},
        {"CubeDenormOther",
         &CubeDenormFormatter::FormatProperties,
         {{u"cube-connection-class", u"oracle"}},
         {},
         {}                                                                                                                         },
    };
    return rows;
}

class PropertyFormatterRows : public ::testing::TestWithParam<PropertyRow> {};

TEST_P(PropertyFormatterRows, AddsItsTypeThenItsPropertiesInOrder) {
    const PropertyRow& row = GetParam();
    ConnectionAttributes attrs{
        {u"server",   u"db.example"},
        {u"dbname",   u"sales"     },
        {u"username", u"ann"       }
    };
    // Assigning by key lets a row replace a base attribute as well as add a new one.
    for (const auto& [name, value] : row.attrs)
        attrs[name] = value;
    ConnectionPropertyFormatter formatter;
    row.format(formatter, *MakeConnection(attrs));
    std::vector<StringId> labels;
    for (const auto& property : formatter.GetProperties())
        labels.push_back(property.label);
    std::vector<StringId> expected = row.labels;
    if (row.type) {
        // For the AWSEMR row the expected list turns from 3281, 3282, 3283 into 3284, 3281, 3282,
        // 3283. The change is made on a copy, because the row itself is shared and constant.
        expected.insert(expected.begin(), 3284);
        // Ends the test here if nothing was added, because taking the front of an empty list is
        // undefined.
        ASSERT_FALSE(formatter.GetProperties().empty());
        EXPECT_EQ(formatter.GetProperties().front().valueId, row.type);
    }
    // Comparing the complete lists catches a missing label, an extra one and a wrong order alike.
    // For a row without type and labels it proves that the formatter added nothing.
    EXPECT_EQ(labels, expected);
}

INSTANTIATE_TEST_SUITE_P(AllClasses, PropertyFormatterRows, ::testing::ValuesIn(PropertyRows()),
                         [](const ::testing::TestParamInfo<PropertyRow>& param) {
                             return std::string(param.param.name);
                         });

// Gives the first property with the label, or null if there is none. The pointer leads into the
// formatter's list, so use it while that formatter is alive and gets no further properties.
const PropertyFormatter::Property* Find(const ConnectionPropertyFormatter& formatter, StringId label) {
    for (const auto& property : formatter.GetProperties())
        if (property.label == label)
            return &property;
    return nullptr;
}

TEST(ConnectionPropertyFormatters, StandardValuesComeFromTheConnectionAndAbsentAttributesGiveEmptyTexts) {
    ConnectionPropertyFormatter formatter;
    PostgreSQLFormatter::FormatProperties(formatter, *MakeConnection({
                                                         {u"server", u"db.example"}
    }));
    EXPECT_EQ(Find(formatter, 3281)->value, u"db.example");
    // The attributes name just a server, so this text comes from the table relation that the
    // fixture's connection carries, written as schema, dot and table.
    EXPECT_EQ(Find(formatter, 3283)->value, u"sales.orders");
    // A missing attribute still yields its property, with an empty text. Leaving the property out
    // would make Find return null here.
    EXPECT_EQ(Find(formatter, 3288)->value, TString());
    EXPECT_EQ(Find(formatter, 3272)->value, TString());
}

TEST(ConnectionPropertyFormatters, StatTransferListsItsDataFiles) {
    const auto connection = MakeConnection({
        {u"directory", u"/d"}
    });
    // Replaces the fixture's relation by a union of two tables. Each table name stands for a file,
    // with a # where the file name has its dot, so w1#sav is listed as w1.sav, the left side of
    // the union first.
    connection->SetRelation(
        MakeRefCnt<SQLUnionRelation>(u"u", MakeRefCnt<SQLTableRelation>(u"a", QualifiedName(u"w1#sav")),
                                     MakeRefCnt<SQLTableRelation>(u"b", QualifiedName(u"w2#sav"))));
    ConnectionPropertyFormatter formatter;
    StatTransferDirectFormatter::FormatProperties(formatter, *connection);
    EXPECT_EQ(Find(formatter, 3273)->value, u"/d");
    EXPECT_EQ(Find(formatter, 3274)->value, u"w1.sav, w2.sav");
}

// A workbook connection that knows, or cannot tell, when its server last changed.
class Workbook : public SQLConnection, public ServerLastUpdateSource {
public:
    // Deriving from both bases lets the formatter, which is handed just a connection, find the
    // source of the last update on the same object.
    Workbook(const ConnectionAttributes& attrs, bool fails) : SQLConnection(attrs, nullptr), m_fails(fails) {}
    DateTime GetServerLastUpdate() const override {
        // Plays the server that cannot be reached. The formatter has to absorb this exception,
        // since the test expects the property to be missing and no error to escape.
        if (m_fails)
            throw VeltaraException(u"server not reachable");
        // The single-digit parts make the expected text prove the zero padding: 5, 4, 3, 2 and 1
        // are shown as 05-04 03:02:01.
        return DateTime(2020, 5, 4, 3, 2, 1);
    }

private:
    bool m_fails;
};

TEST(ConnectionPropertyFormatters, PowerPivotAddsTheLastUpdateUnlessTheServerCannotTell) {
    const ConnectionAttributes attrs{
        {u"excel-location", u"local"        },
        {u"filename",       u"/b/sales.xlsx"}
    };
    ConnectionPropertyFormatter known;
    GeminiFormatter::FormatProperties(known, *MakeRefCnt<Workbook>(attrs, false));
    EXPECT_EQ(Find(known, 3274)->value, u"/b/sales.xlsx");
    // Guards the next line, which dereferences the same lookup.
    ASSERT_TRUE(Find(known, 3276));
    EXPECT_EQ(Find(known, 3276)->value, u"2020-05-04 03:02:01");

    ConnectionPropertyFormatter unknown;
    GeminiFormatter::FormatProperties(unknown, *MakeRefCnt<Workbook>(attrs, true));
    EXPECT_EQ(Find(unknown, 3276), nullptr);

    ConnectionPropertyFormatter noLocation;
    // A missing location is an error, unlike the missing attributes above that give empty texts:
    // without it the formatter cannot choose between the types 4604 and 4605 of the rows.
    EXPECT_THROW(GeminiFormatter::FormatProperties(noLocation, *MakeConnection({})), VeltaraException);
}

struct TableNameRow {
    const char* name;
    ConnectionPropertyFormatter::TableNameFormatter format;
    QualifiedName table;
    // Needed by the formatters that hide the schema of the connected user; the rows for fixed
    // schemas such as public or dbo leave it empty.
    ConnectionAttributes attrs;
    const char16_t* shown;
};

class TableNameRows : public ::testing::TestWithParam<TableNameRow> {};

TEST_P(TableNameRows, ShowTheTableWithItsSchemaUnlessItIsTheHiddenOne) {
    const TableNameRow& row = GetParam();
    // Wrapping the literal in a TString makes this a comparison of texts.
    EXPECT_EQ(row.format(row.table, row.attrs), TString(row.shown));
}

// The mixed case is deliberate input: the rows pair it with the schemas ANN and ann, and both must
// be hidden, so the user is matched without regard to case.
const ConnectionAttributes kAnn{
    {u"username", u"Ann"}
};
// A hidden schema leaves the bare table; otherwise the table is followed by the full name in
// brackets. The %HEX% rows pin the decoding: the bytes 6F 72 64 read as ord for Vertica, in both
// places of the shown text, while PostgreSQL shows the same name untouched. The name cafe consists
// of hex digits but lacks the prefix, so RedShift must leave it alone.
INSTANTIATE_TEST_SUITE_P(
    AllFormatters, TableNameRows,
    ::testing::Values(
        TableNameRow{"DB2UserSchemaAnyCase", &DB2Formatter::FormatTableName, QualifiedName(u"ANN", u"ORDERS"),
                     kAnn, u"ORDERS"},
        TableNameRow{"DB2OtherSchema", &DB2Formatter::FormatTableName, QualifiedName(u"SALES", u"ORDERS"),
                     kAnn, u"ORDERS (SALES.ORDERS)"},
        TableNameRow{"DB2WithoutUser",
                     &DB2Formatter::FormatTableName,
                     QualifiedName(u"ANN", u"ORDERS"),
                     {},
                     u"ORDERS (ANN.ORDERS)"},
        TableNameRow{"OracleUserSchema", &OracleFormatter::FormatTableName, QualifiedName(u"ann", u"T"), kAnn,
                     u"T"},
        TableNameRow{"PostgreSQLPublic",
                     &PostgreSQLFormatter::FormatTableName,
                     QualifiedName(u"Public", u"t"),
                     {},
                     u"t"},
        TableNameRow{"PostgreSQLOther",
                     &PostgreSQLFormatter::FormatTableName,
                     QualifiedName(u"s", u"t"),
                     {},
                     u"t (s.t)"},
        TableNameRow{"SQLServerDbo",
                     &SQLServerFormatter::FormatTableName,
                     QualifiedName(u"dbo", u"Orders"),
                     {},
                     u"Orders"},
        TableNameRow{
            "OneComponent", &SQLServerFormatter::FormatTableName, QualifiedName(u"Orders"), {}, u"Orders"},
        TableNameRow{"RedShiftDecoded",
                     &RedShiftFormatter::FormatTableName,
                     QualifiedName(u"public", u"%HEX%636166C3A9"),
                     {},
                     u"caf\u00e9"},
        TableNameRow{"RedShiftPlainHexLookingName",
                     &RedShiftFormatter::FormatTableName,
                     QualifiedName(u"s", u"cafe"),
                     {},
                     u"cafe (s.cafe)"},
        TableNameRow{"VerticaDecodedWithSchema",
                     &VerticaFormatter::FormatTableName,
                     QualifiedName(u"s", u"%HEX%6F7264"),
                     {},
                     u"ord (s.ord)"},
        TableNameRow{"PostgreSQLNotDecoded",
                     &PostgreSQLFormatter::FormatTableName,
                     QualifiedName(u"s", u"%HEX%6F7264"),
                     {},
                     u"%HEX%6F7264 (s.%HEX%6F7264)"}),
    [](const ::testing::TestParamInfo<TableNameRow>& param) { return std::string(param.param.name); });

} // namespace
