// Every connection writer over the attributes it cleans, with and without secure information: the
// written element, no secret in a document written without secure information, and the element read
// back through the data-source parser with the same attributes.

#include "connectors/formatters/ConnectionWriters.h"

#include "FormatterFixture.h"
#include "connectors/formatters/DatabaseVariableConnections.h"
#include "connectors/formatters/GoogleSecretAttributes.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/PathTransform.h"
#include "platform/zynmixins/GenericODBCFormatter.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "platform/zynmixins/SybaseIQFormatter.h"

#include <string>

namespace {

// Serves as a key in the base attributes, the lists of dropped names and several rows, so all of
// them follow the constant. It is defined before the lists below because variables of one file are
// initialised in the order of their definition.
const TString kExtras = ODBCConstants::attrODBCConnectStringExtras;

// Attributes every row starts from: credentials, and the optional attributes the writers drop when
// they are empty.
ConnectionAttributes BaseAttributes() {
    // The password contains S3cret, the marker the secrecy test searches for, and any further
    // secret a row adds must contain it too. The empty attributes are present on purpose: present
    // with an empty text is not the same as absent. The Hana row, which lists just the password as
    // removed, expects each of the empty ones to be written and read back empty.
    return {
        {u"server",                  u"db.example"},
        {u"dbname",                  u"sales"     },
        {u"username",                u"ann"       },
        {u"password",                u"S3cret-pw" },
        {kExtras,                    u""          },
        {u"expected-driver-version", u""          },
        {u"minimum-driver-version",  u""          },
        {u"sslmode",                 u""          },
        {u"sslcert",                 u""          },
        {u"source-charset",          u""          },
        {u"odbc-native-protocol",    u"yes"       },
        {u"server-auth-mode",        u""          },
        {u"impersonate-user",        u""          },
        {u"isolation-level",         u""          },
    };
}

// Maps every path into the packaged document's folder.
class PackageTransform : public PathTransform {
public:
    // Keeps the file name and discards the folder, so /home/ann/books/sales.xlsx becomes
    // /package/Data/sales.xlsx. Two files of the same name from different folders would end up on
    // one path.
    TString Transform(const TString& path) const override {
        return u"/package/Data/" + TPath(path).Filename();
    }
};
// The write options hold a plain pointer to the transform. An object at namespace scope outlives
// each test, so that pointer cannot dangle.
const PackageTransform kPackage;

// Bit flags that can be joined with |, which is why a row stores them as unsigned. Plain is zero
// and cannot be tested with &: it is the state in which none of the bits is set. A new flag needs
// the next free bit, 16.
enum Mode : unsigned { Plain = 0, Secure = 1, UnitTests = 2, TestMode = 4, Transform = 8 };

// One row feeds three tests: the attributes in the written element, the search for secrets and the
// way back through the parser. The expectation is not spelled out in full but stated as the
// difference from the input, by what is removed and what is changed.
struct Row {
    // Used as the suffix of the test names, so it has to be unique among the rows and free of
    // spaces and punctuation.
    const char* name;
    Writer writer;
    // A view that does not own its characters; the class constants the rows name must outlive the
    // table. It is copied into a TString when it becomes the class attribute.
    std::u16string_view classAttr;
    // Entries that replace base attributes of the same name or add to them. An empty map means the
    // base attributes and the class alone.
    ConnectionAttributes input;
    unsigned mode;
    // Names that must be absent from the written element, whatever their value was. Erasing a name
    // that the input does not hold does nothing, so a misspelt name shows up as a failure just
    // when the writer really drops the attribute that was meant.
    std::vector<TString> removed;
    // Applied after the removals, and able to add as well as replace:
    // SQLServerWithoutAuthentication expects an empty authentication attribute that its input does
    // not have at all.
    ConnectionAttributes changed;
};

// Dropped because the base attributes leave them empty. The two Aurora rows use the same writer
// with filled extras, so they spell out the other three names and expect the extras to stay. An
// empty minimum-driver-version is not in this list and must still be written.
const std::vector<TString> kMySQLDropped{kExtras, u"expected-driver-version", u"sslmode", u"sslcert"};
// Longer than the MySQL list, and different in its details: SQL Server also drops the empty
// minimum-driver-version, but keeps an empty sslcert and an empty source-charset, even in the
// unit-test row.
const std::vector<TString> kSQLServerDropped{u"server-auth-mode",
                                             u"impersonate-user",
                                             u"expected-driver-version",
                                             u"minimum-driver-version",
                                             u"isolation-level",
                                             kExtras,
                                             u"sslmode"};

// The first list is taken by value, so the shared constants are never changed by a row that
// extends them. With kMySQLDropped and the password, a copy of four names grows to five. A name
// that occurs twice does no harm, as the result is used to erase keys.
std::vector<TString> Plus(std::vector<TString> a, const std::vector<TString>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Row>& Rows() {
    // Copied into the rows while they are built on the first call, so the static table keeps no
    // reference to this local.
    const TString password(u"password");
    // To follow one row: MySQL starts with the 14 base attributes plus class, 15 in all. Its list
    // removes four empty ones and the password, and ten must be written. In unit-test mode the
    // native protocol yes and the empty source-charset go too, which leaves eight. If the protocol
    // is set to no instead, it stays and nine are left. When adding a base attribute, check each
    // row whose writer might drop it.
    static const std::vector<Row> rows{
        {"MySQL",
         &MySQLFormatter::OutputConnection,
         MySQLConstants::valueClassAttr,
         {},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                                                 Plus(kMySQLDropped,                                                                                                                                                                                                                                                                                                                                                                                     {password}),
         {}},
        {"MySQLSecure",
         &MySQLFormatter::OutputConnection,
         MySQLConstants::valueClassAttr,
         {},
         Secure,                                                                                                                                                                                                                                                                                                                                                                                                                                                    kMySQLDropped,
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                },
        {"MySQLUnitTests",
         &MySQLFormatter::OutputConnection,
         MySQLConstants::valueClassAttr,
         {},
         UnitTests,                                                                                                                                                                                                                                                                                                                                                                                                                                                    Plus(kMySQLDropped,                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                     {password, u"odbc-native-protocol", u"source-charset"}),
         {}},
        {"MySQLUnitTestsKeepsNativeNo",
         &MySQLFormatter::OutputConnection,
         MySQLConstants::valueClassAttr,
         {{u"odbc-native-protocol", u"no"}},
         UnitTests,                                                                                                                                                                                                                                                                                                                                                                                                                        Plus(kMySQLDropped,                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                            {password, u"source-charset"}),
         {}},
        {"AuroraExtrasWithAPassword",
         &MySQLFormatter::OutputConnection,
         AuroraConstants::valueClassAttr,
         {{kExtras, u"PWD=ExtraS3cret;Timeout=5"}},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                     {u"expected-driver-version", u"sslmode", u"sslcert", password},
         {{kExtras, u"PWD=********;Timeout=5"}}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               },
        {"AuroraExtrasSecure",
         &MySQLFormatter::OutputConnection,
         AuroraConstants::valueClassAttr,
         {{kExtras, u"PWD=ExtraS3cret;Timeout=5"}},
         Secure,                                                                                                                                                                                                                                                                                                                                                                                                                     {u"expected-driver-version", u"sslmode", u"sslcert"},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               },
        {"Greenplum",
         &GreenplumFormatter::OutputConnection,
         GreenplumConstants::valueClassAttr,
         {},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                 {kExtras, password},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                      },
        {"GreenplumSecure",
         &GreenplumFormatter::OutputConnection,
         GreenplumConstants::valueClassAttr,
         {},
         Secure,                                                                                                                                                                                                                                                                                                                                                                                                                 {kExtras},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                      },
        {"MonetDB",
         &MonetDBFormatter::OutputConnection,
         MonetDBConstants::valueClassAttr,
         {},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                   {password, kExtras},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                      },
        {"MonetDBUnitTests",
         &MonetDBFormatter::OutputConnection,
         MonetDBConstants::valueClassAttr,
         {},
         UnitTests,                                                                                                                                                                                                                                                                                                                                                                                                                   {password, kExtras, u"source-charset"},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                      },
        {"ParAccel",
         &ParAccelFormatter::OutputConnection,
         ParAccelConstants::valueClassAttr,
         {},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                  {password, kExtras},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                      },
        {"PostgreSQL",
         &PostgreSQLFormatter::OutputConnection,
         PostgreSQLConstants::valueClassAttr,
         {},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                {password, kExtras, u"sslmode"},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                      },
        {"PostgreSQLKeepsItsSSLMode",
         &PostgreSQLFormatter::OutputConnection,
         PostgreSQLConstants::valueClassAttr,
         {{u"sslmode", u"require"}},
         Secure,                                                                                                                                                                                                                                                                                                                                                                                                                {kExtras},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                              },
        {"SybaseASE",
         &SybaseASEFormatter::OutputConnection,
         SybaseASEConstants::valueClassAttr,
         {},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                 {kExtras, password},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                      },
        {"SQLServerOwnAccount",
         &SQLServerFormatter::OutputConnection,
         SQLServerConstants::valueClassAttr,
         {{u"authentication", u"sqlserver"}},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                 Plus(kSQLServerDropped,                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                            {password}),
         {}},
        {"SQLServerOwnAccountSecure",
         &SQLServerFormatter::OutputConnection,
         SQLServerConstants::valueClassAttr,
         {{u"authentication", u"sqlserver"}},
         Secure,                                                                                                                                                                                                                                                                                                                                                                                                                      kSQLServerDropped,
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                      },
        {"SQLServerIntegrated",
         &SQLServerFormatter::OutputConnection,
         SQLServerConstants::valueClassAttr,
         {{u"authentication", u"sspi"}},
         Secure,                                                                                                                                                                                                                                                                                                                                                                                                                            Plus(kSQLServerDropped,                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                         {password, u"username"}),
         {}},
        {"SQLServerWithoutAuthentication",
         &SQLServerFormatter::OutputConnection,
         SQLServerConstants::valueClassAttr,
         {},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                                                  Plus(kSQLServerDropped,                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                         {password, u"username"}),
         {{u"authentication", u""}}},
        {"SQLServerUnitTests",
         &SQLServerFormatter::OutputConnection,
         SQLServerConstants::valueClassAttr,
         {{u"authentication", u"sqlserver"}},
         UnitTests,                                                                                                                                                                                                                                                                                                                                                                                                                            Plus(kSQLServerDropped,                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                  {password, u"odbc-native-protocol"}),
         {}},
        {"VectorWise",
         &VectorWiseFormatter::OutputConnection,
         VectorWiseConstants::valueClassAttr,
         {},
         UnitTests,{password, kExtras, u"source-charset"},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                    },
        {"Vertica",
         &VerticaFormatter::OutputConnection,
         VerticaConstants::valueClassAttr,
         {{u"incompatible-driver-version", u"9.1"}},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                                                  {u"expected-driver-version", password},
         {}},
        {"VerticaInTestMode",
         &VerticaFormatter::OutputConnection,
         VerticaConstants::valueClassAttr,
         {{u"incompatible-driver-version", u"9.1"}},
         TestMode,{u"incompatible-driver-version", u"expected-driver-version", password},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                    },
        {"PowerPivotOwnAccount",
         &GeminiFormatter::OutputConnection,
         GeminiConstants::valueClassAttr,
         {{u"authentication", u"powerpivot"}, {u"excel-location", u"sharepoint"}},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                               {password},
         {}},
        {"PowerPivotIntegrated",
         &GeminiFormatter::OutputConnection,
         GeminiConstants::valueClassAttr,
         {{u"authentication", u"sspi"}, {u"excel-location", u"sharepoint"}},
         Secure,                       {password, u"username"},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                    },
        {"PowerPivotLocalWorkbookMoved",
         &GeminiFormatter::OutputConnection,
         GeminiConstants::valueClassAttr,
         {{u"authentication", u"powerpivot"},
          {u"excel-location", u"local"},
          {u"filename", u"/home/ann/books/sales.xlsx"}},
         Transform,                                                                                                                                                                                                                                                                                                                                                                                                 {password},
         {{u"filename", u"/package/Data/sales.xlsx"}}},
        {"StatTransferFolder",
         &StatTransferDirectFormatter::OutputConnection,
         StatTransferDirectConstants::valueClassAttr,
         {{u"directory", u"C:\\surveys\\2020"}},
         Plain,                                 {password},
         {{u"directory", u"C:/surveys/2020"}}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                          },
        {"Hana",                  &HanaFormatter::OutputConnection,                                       HanaConstants::valueClassAttr,                                                                                      {},                                                                                                                                                                                                                   Plain,                                                                                                                                                                                                                                                                                                                                                                                                     {password},                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                          {}        },
        {"SapBW",
         &SapBWFormatter::OutputConnection,
         SapBWConstants::valueClassAttr,
         {},
         Plain,{password},
         {}},
        {"SybaseIQ",
         &SybaseIQFormatter::OutputConnection,
         SybaseIQConstants::valueClassAttr,
         {},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                         {password},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                            },
        {"DataClassDefault",
         &DataClassFormatter::OutputConnection,
         DB2Constants::valueClassAttr,
         {{u"REFRESHTOKEN", u"S3cret-token"}},
         Plain,{password, u"REFRESHTOKEN"},
         {}},
        {"GenericODBCDefault",
         &GenericODBCFormatter::OutputConnection,
         HiveConstants::valueClassAttr,
         {},
         Plain,                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                        {password, kExtras},
         {}                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                            },
        {"GenericODBCDefaultSecure",
         &GenericODBCFormatter::OutputConnection,
         HiveConstants::valueClassAttr,
         {},
         Secure,{kExtras},
         {}},
    };
    // Returning a reference to the static table spares a copy of it here. The rows are built once,
    // on the first call.
    return rows;
}

// Both the connection to write and the expectation start from this function, so a new base
// attribute reaches the two sides together. The steps overwrite each other in order: base, then
// class, then the row.
ConnectionAttributes Input(const Row& row) {
    ConnectionAttributes attrs = BaseAttributes();
    // Set before the row's own input is applied, so a row could still override the class, although
    // the class constant is the normal way to choose it.
    attrs[u"class"] = TString(row.classAttr);
    // For PostgreSQLKeepsItsSSLMode this replaces the empty sslmode of the base by require. That
    // value must then survive the writer, whereas the plain PostgreSQL row expects the empty one
    // to be dropped.
    for (const auto& [name, value] : row.input)
        attrs[name] = value;
    return attrs;
}

// Turns the row into the full set of attributes that must come back. It calls no writer, so it
// stays independent of the code under test.
ConnectionAttributes Expected(const Row& row) {
    ConnectionAttributes attrs = Input(row);
    // Removal has to come before the changes; the other way round, a name listed in both would be
    // lost.
    for (const TString& name : row.removed)
        attrs.erase(name);
    // PowerPivotLocalWorkbookMoved goes through here: its input holds /home/ann/books/sales.xlsx,
    // nothing removes the file name, and this step puts /package/Data/sales.xlsx in its place.
    for (const auto& [name, value] : row.changed)
        attrs[name] = value;
    return attrs;
}

// GoogleTest builds a new fixture for each test, so the configuration scope and the registries are
// new for each row and test body. A row needs no cleanup after another one.
class ConnectionWriterRows : public ::testing::TestWithParam<Row> {
protected:
    // Translates the mode of a row into the two places that control a writer: the global flags of
    // the application configuration and the options handed to the call. Then it writes a
    // connection made from the row's input and gives back the element as text.
    TString Write(const Row& row) {
        // Both flags are set for each row, to false as well as to true, so the outcome does not
        // depend on what the configuration held before. They remain in force after this function
        // returns, which means that the read-back in the same test runs under them too.
        config->SetUnitTestFlag((row.mode & UnitTests) != 0);
        // Separate from the unit-test flag: the Vertica rows differ in this one alone. With it the
        // incompatible-driver-version 9.1 is dropped from the element; without it the attribute is
        // kept.
        config->SetTestMode((row.mode & TestMode) != 0);
        WriteOptions options;
        // Not a plain switch for the password: the SQL Server and PowerPivot rows with sspi are
        // written with secure information and still expect neither a password nor a user name,
        // because integrated authentication uses the account of the logged-in user.
        options.secure = (row.mode & Secure) != 0;
        // Null means that paths are written without being moved. The option takes an address, so a
        // transform has to outlive the call that uses it.
        options.transform = (row.mode & Transform) ? &kPackage : nullptr;
        return WriteConnection(row.writer, *MakeConnection(Input(row)), options);
    }
    // Declared before the registries, so it is constructed first and destroyed last.
    AppConfigScope config;
    // Not used by name in the first two tests, yet present for them as well, since it belongs to
    // the fixture. The read-back test registers the class of its row here.
    DocumentRegistriesScope registries;
};

TEST_P(ConnectionWriterRows, WritesTheCleanedAttributes) {
    const Row& row = GetParam();
    // Comparing the whole maps means that an attribute the writer should have dropped fails the
    // row just as a missing or altered one does. An empty attribute left in the element counts as
    // a difference.
    EXPECT_EQ(ReadConnectionAttributes(Write(row)), Expected(row));
}

// Looks at the raw text, not at the parsed attributes, so a secret is found wherever it sits in
// the element, including inside another attribute or a child element.
TEST_P(ConnectionWriterRows, WrittenWithoutSecureInformationHoldsNoSecret) {
    const Row& row = GetParam();
    // For AuroraExtrasWithAPassword the input carries two secrets, S3cret-pw as the password and
    // ExtraS3cret within the extras. The first must vanish with its attribute; the second must be
    // masked in place, leaving PWD=********;Timeout=5.
    const TString text = Write(row);
    if (!(row.mode & Secure)) {
        // The marker is a common part of the different secrets, so a single search covers the
        // password, the extras and the refresh token. The search respects case, and a new secret
        // in a row must contain the marker in this spelling to be covered.
        EXPECT_FALSE(text.contains(u"S3cret")) << text.toStdString();
    } else if (Expected(row).count(u"password")) {
        // The counterpart, without which a writer that always drops the password would pass this
        // test. It is limited to rows that still expect a password: with sspi the password goes
        // even in secure mode, and for those rows this test checks nothing.
        EXPECT_TRUE(text.contains(u"S3cret")) << "secure information is kept when asked for";
    }
}

// Goes further than the first test: the text passes through the parser for whole data sources and
// becomes a connection object. The attributes and the relation are then taken from that object.
TEST_P(ConnectionWriterRows, ReadsBackThroughTheDataSourceParserWithTheSameAttributes) {
    const Row& row = GetParam();
    // Done before the parse, so that the class named in the written element is already registered
    // when the parser reaches it.
    registries.RegisterClasses({TString(row.classAttr)});
    DOM dom;
    // The written text is a lone connection element, while the parser expects a data source around
    // it. The assertion matters because the next line dereferences the root, which needs a
    // document that was read successfully.
    ASSERT_TRUE(dom.SetFromXMLString(u"<datasource name='d'>" + Write(row) + u"</datasource>"));
    const DataSourceRef dataSource = DataSourceParser::SetFromDOMElement(nullptr, *dom.GetRoot(), nullptr);
    // The same expectation as for the bare element, so the parser may neither lose nor add an
    // attribute on the way. That includes the empty attributes which some writers keep.
    EXPECT_EQ(dataSource->GetRootConnection()->GetConnectionInfo(), Expected(row));
    // The cast gives null for a connection that is not an SQL connection, and the assertion after
    // it ends the test before the pointer is used.
    const auto sql = DynamicPointerCast<const SQLConnection>(dataSource->GetRootConnection());
    ASSERT_TRUE(sql);
    // Some writers put no relation into the element, as the PowerPivot test below shows, so a
    // missing relation is accepted here. A relation that is there must be the right one.
    if (const SQLRelationRef relation = sql->GetRelation()) {
        // Has to hold before the static_cast below, which performs no check of its own: used on a
        // join or a union it would treat the object as the wrong type.
        ASSERT_EQ(relation->GetKind(), SQLRelation::Table);
        // No row mentions this table; it is the relation the fixture gives to its connections.
        // Finding schema and table as two separate parts proves that the dotted name was split
        // again correctly.
        EXPECT_EQ(static_cast<const SQLTableRelation&>(*relation).GetTableName(),
                  QualifiedName(u"sales", u"orders"));
    }
}

// Runs the three test bodies above once for each row. A new writer is covered by adding a row,
// without a new test.
INSTANTIATE_TEST_SUITE_P(AllWriters, ConnectionWriterRows, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& param) {
                             // Without this function the tests would be numbered by position, and
                             // the name in a failure message would shift whenever a row is
                             // inserted. With it a single case can be selected, for example by a
                             // filter that ends in /MySQLSecure.
                             return std::string(param.param.name);
                         });

TEST(ConnectionWriters, SQLWritersKeepTheRelationAndCubeWritersWriteNone) {
    // This is a plain test without the fixture of the rows, so it creates the scope for itself. It
    // lasts until the end of the test and covers both writers.
    DocumentRegistriesScope registries;
    ConnectionAttributes attrs = BaseAttributes();
    attrs[u"class"] = u"mysql";
    // The text is searched for the opening of the tag without its closing bracket, so the match
    // does not depend on which attributes the relation has. The options are omitted, which leaves
    // them at their defaults.
    EXPECT_TRUE(
        WriteConnection(&MySQLFormatter::OutputConnection, *MakeConnection(attrs)).contains(u"<relation"));
    // The same map is used again with a new class, so server, credentials and the rest are equal
    // in both halves. The result differs because of the writer and these two attributes, not
    // because of other input.
    attrs[u"class"] = u"powerpivot";
    attrs[u"excel-location"] = u"sharepoint";
    // MakeConnection is called in the same way as for MySQL, so the connection has a relation to
    // write. Its absence is therefore the work of the writer and not of an incomplete input.
    EXPECT_FALSE(
        WriteConnection(&GeminiFormatter::OutputConnection, *MakeConnection(attrs)).contains(u"<relation"));
}

TEST(ConnectionWriters, MonetDBAndVectorWiseWriteOnlySQLConnections) {
    // Built directly as a DataConnection, because the fixture's MakeConnection gives an SQL
    // connection with a relation. These writers need the SQL kind and must recognise that this
    // object is not one.
    const auto plain = MakeRefCnt<DataConnection>(ConnectionAttributes{
        {u"class", u"monetdb"}
    });
    // The expected text is completely empty: no element is written, not even one without a
    // relation. A caller that puts the result into a document has to cope with getting nothing.
    EXPECT_EQ(WriteConnection(&MonetDBFormatter::OutputConnection, *plain), TString());
    EXPECT_EQ(WriteConnection(&VectorWiseFormatter::OutputConnection, *plain), TString());
    // The StatTransfer writer follows the same rule, although the name of the test does not
    // mention it. The class attribute remains monetdb for the three calls, so it is the type of
    // the object that decides.
    EXPECT_EQ(WriteConnection(&StatTransferDirectFormatter::OutputConnection, *plain), TString());
}

TEST(ConnectionWriters, PowerPivotWithoutExcelLocationIsALogicError) {
    // Has a file name but no excel-location. The file name gives the writer something it could
    // move, so the missing location is what stops it.
    const auto connection = MakeConnection({
        {u"class",    u"powerpivot"},
        {u"filename", u"/b.xlsx"   }
    });
    WriteOptions moved;
    moved.transform = &kPackage;
    // Whether the workbook is to be moved depends on whether it is local, so with a transform the
    // writer must ask for the location. A missing one is reported by an exception and not taken as
    // either local or remote.
    EXPECT_THROW(WriteConnection(&GeminiFormatter::OutputConnection, *connection, moved), VeltaraException);
    // Without a path transform the location is not needed.
    EXPECT_NO_THROW(WriteConnection(&GeminiFormatter::OutputConnection, *connection));
    // The question asked directly, with no attributes at all. It shows that the exception belongs
    // to IsLocalExcel itself, so any code that calls it has to make sure of the location first or
    // be ready for the exception.
    EXPECT_THROW(GeminiFormatter::IsLocalExcel({}), VeltaraException);
}

// The connection stores a folder while the transform works on files, so the new folder has to be
// derived from a file that the relation names. Both a transform that moves the file and one that
// does not are covered.
TEST(ConnectionWriters, StatTransferFolderMovesWithItsFirstDataFile) {
    const auto connection = MakeConnection({
        {u"class",     u"stat-direct"  },
        {u"directory", u"/data/surveys"}
    });
    // Replaces the fixture's relation by a table that stands for a data file. The name wave1#sav
    // together with the folder means the file /data/surveys/wave1.sav.
    connection->SetRelation(MakeRefCnt<SQLTableRelation>(u"a", QualifiedName(u"wave1#sav")));
    WriteOptions moved;
    moved.transform = &kPackage;
    // The transform turns /data/surveys/wave1.sav into /package/Data/wave1.sav, and the folder of
    // that result is /package/Data. Had the folder itself been transformed, its last part would
    // have been taken for a file name and the result would be /package/Data/surveys. The lookup on
    // the returned map gives an empty text for a missing attribute, so that case fails the
    // comparison as well.
    EXPECT_EQ(ReadConnectionAttributes(WriteConnection(&StatTransferDirectFormatter::OutputConnection,
                                                       *connection, moved))[u"directory"],
              u"/package/Data");

    // A transform that leaves the file where it is leaves the folder too.
    class Identity : public PathTransform {
    public:
        // Returns the path as it came, so a transform is present but has no effect. This differs
        // from a null pointer, which would not exercise the moving code at all.
        TString Transform(const TString& path) const override { return path; }
    } identity;
    // The pointer now leads to a local object, which is alive until the end of the test and so
    // throughout the next call.
    moved.transform = &identity;
    // The file remains /data/surveys/wave1.sav, and taking its folder gives back exactly the
    // original value. Splitting the path and joining it again must not leave a trace, such as a
    // slash at the end.
    EXPECT_EQ(ReadConnectionAttributes(WriteConnection(&StatTransferDirectFormatter::OutputConnection,
                                                       *connection, moved))[u"directory"],
              u"/data/surveys");
}

TEST(ConnectionWriters, StatTransferFilesFollowTheRelationLeftFirst) {
    const auto connection = MakeConnection({
        {u"class",     u"stat-direct"},
        {u"directory", u"/data"      }
    });
    // A join with a table on either side and no condition; finding files needs just the tables.
    // The two different extensions show that each one is taken from its own table name and not
    // assumed for the connection.
    connection->SetRelation(MakeRefCnt<SQLJoinRelation>(
        SQL_JOIN_LEFT, MakeRefCnt<SQLTableRelation>(u"a", QualifiedName(u"wave1#sav")),
        MakeRefCnt<SQLTableRelation>(u"b", QualifiedName(u"wave2#dta")), nullptr));
    // The finder goes down the left side of the relation before the right one and turns the # of
    // each table name into a dot. It is given the relation alone and knows no folder, so the names
    // come back bare.
    EXPECT_EQ(StatTransferFileFinder::FindFiles(connection->GetRelation()),
              (std::vector<TString>{u"wave1.sav", u"wave2.dta"}));
    std::vector<TString> files;
    // Unlike the finder this gets the connection, so it can put the folder in front: /data and
    // wave1.sav give /data/wave1.sav. The order of the finder is kept.
    StatTransferDirectFormatter::GetConnectionFiles(*connection, files);
    EXPECT_EQ(files, (std::vector<TString>{u"/data/wave1.sav", u"/data/wave2.dta"}));
    // A connection may have no relation. The finder must take the null and answer with an empty
    // list, which saves its callers a check.
    EXPECT_TRUE(StatTransferFileFinder::FindFiles(nullptr).empty());
}

TEST(ConnectionWriters, CubeDenormalisationWritesThroughTheCubesClass) {
    ConnectionAttributes attrs = BaseAttributes();
    // The class of the connection itself stays cubedenorm for both halves of the test. Which
    // element is written, and whether there is one, depends on the second class attribute set
    // next.
    attrs[u"class"] = u"cubedenorm";
    // The constant is converted to a TString because the keys of the attributes have that type.
    // The check below reads the attribute by its literal name, so the test also fixes the spelling
    // of the constant.
    attrs[TString(CubeDenormConstants::attrCubeConnClass)] = u"essbase";
    const TString essbase = WriteConnection(&CubeDenormFormatter::OutputConnection, *MakeConnection(attrs));
    EXPECT_EQ(ReadConnectionAttributes(essbase)[u"cube-connection-class"], u"essbase");
    // No options are passed here, so this covers the defaults: a caller that does not ask for
    // secure information must not get the password.
    EXPECT_FALSE(essbase.contains(u"S3cret"));
    // Like the PowerPivot writer above, the one for essbase leaves out the relation, even though
    // the fixture's connection has one.
    EXPECT_FALSE(essbase.contains(u"<relation"));
    attrs[TString(CubeDenormConstants::attrCubeConnClass)] = u"oracle";
    // For a cube class that is not handled the writer gives an empty text instead of falling back
    // to a general element. The property formatter behaves alike in its own test, where oracle as
    // the cube class yields no properties.
    EXPECT_EQ(WriteConnection(&CubeDenormFormatter::OutputConnection, *MakeConnection(attrs)), TString());
}

TEST(ConnectionNormalisers, MySQLDropsOnlyTheDefaultNativeProtocol) {
    const DOMElement element(u"connection");
    // Each pair holds a value and whether the attribute survives. The value yes counts as the
    // default and may be dropped without changing the meaning; no is a choice by the user, and
    // losing it would silently switch the connection back to the default.
    for (const auto& [value, kept] : std::vector<std::pair<TString, bool>>{
             {u"yes", false},
             {u"no",  true }
    }) {
        ConnectionAttributes attrs{
            {u"odbc-native-protocol", value}
        };
        // Works on the map in place and returns nothing that the test reads, so each round needs a
        // map of its own. The element is passed along empty and shared by the calls.
        MySQLFormatter::NormaliseConnection(element, attrs);
        // Counting the key tells an absent attribute from one that is present but empty; reading
        // it by index would hide that difference and even insert the key.
        EXPECT_EQ(attrs.count(u"odbc-native-protocol") == 1, kept) << value.toStdString();
    }
    // The case without the attribute. A normaliser that looked it up by index would insert an
    // empty entry, and comparing the whole map afterwards would reveal it.
    ConnectionAttributes none{
        {u"server", u"x"}
    };
    MySQLFormatter::NormaliseConnection(element, none);
    EXPECT_EQ(none, (ConnectionAttributes{
                        {u"server", u"x"}
    }));

    // Holds both a file name and a folder. A StatTransfer connection is described by its folder,
    // with the files named in the relation, so normalising must remove the file name and leave the
    // folder as it is.
    ConnectionAttributes stat{
        {u"filename",  u"a.sav"},
        {u"directory", u"/d"   }
    };
    StatTransferDirectFormatter::NormaliseConnection(element, stat);
    EXPECT_EQ(stat, (ConnectionAttributes{
                        {u"directory", u"/d"}
    }));
}

TEST(ConnectionResolvers, PowerPivotResolvesOnlyALocalWorkbookAndStatTransferItsFolder) {
    DOMElement local(u"connection");
    local.SetAttribute(u"excel-location", u"local");
    // Written with detours to show the cleaning: the single dot is dropped, q1 and the two dots
    // after it cancel each other, and /books/sales.xlsx remains. The path is absolute, so the
    // result does not depend on the current folder.
    local.SetAttribute(u"filename", u"/books/./q1/../sales.xlsx");
    // Changes the attribute on the element itself, which is why the result is read back from the
    // same object.
    GeminiFormatter::ResolveConnection(local);
    EXPECT_EQ(local.GetAttribute(u"filename"), u"/books/sales.xlsx");

    DOMElement remote(u"connection");
    remote.SetAttribute(u"excel-location", u"sharepoint");
    remote.SetAttribute(u"filename", u"/books/./sales.xlsx");
    // The path has a dot that cleaning would remove, so an unchanged text proves that the resolver
    // did not touch it. A workbook on a server is not a file of this machine, and its name must
    // reach the server as it was written.
    GeminiFormatter::ResolveConnection(remote);
    EXPECT_EQ(remote.GetAttribute(u"filename"), u"/books/./sales.xlsx");

    DOMElement stat(u"connection");
    stat.SetAttribute(u"directory", u"C:\\data\\surveys");
    // Needs no location attribute, in contrast to PowerPivot. Here the visible effect is that
    // backslashes become slashes, the same form the StatTransferFolder row expects from the
    // writer.
    StatTransferDirectFormatter::ResolveConnection(stat);
    EXPECT_EQ(stat.GetAttribute(u"directory"), u"C:/data/surveys");
}

TEST(ConnectionFileListers, PowerPivotListsItsWorkbookWhereverItIs) {
    std::vector<TString> files;
    // No excel-location is given and yet nothing is thrown, unlike the writer with a transform.
    // Listing does not ask whether the workbook is local, so it also works on a connection that
    // lacks the attribute.
    GeminiFormatter::GetConnectionFiles(*MakeConnection({
                                            {u"filename", u"//share/sales.xlsx"}
    }),
                                        files);
    // The path is reported exactly as stored. The two slashes at the start must both survive,
    // since they mark a network share, and reducing them to one would name a different file.
    EXPECT_EQ(files, (std::vector<TString>{u"//share/sales.xlsx"}));
    // Emptied so that the last check speaks of the second call alone and not of the share found by
    // the first.
    files.clear();
    GeminiFormatter::GetConnectionFiles(*MakeConnection({}), files);
    // Without a file name the list must stay empty. An entry with an empty text would make a
    // caller treat it as a file to open or to pack.
    EXPECT_TRUE(files.empty());
}

} // namespace
