/*
 * Turns a data connection into labelled rows that describe it, and table names into display text.
 * Each FormatProperties first adds a type row, except the cube one, which hands over to another
 * formatter; it then adds the rows that suit the source, mostly through the shared Standard and
 * ServerVersionRelation helpers. The FormatTableName methods all go through TableWithSchema and
 * differ in which schema they hide and whether they decode the name. The formatters keep no state:
 * everything is read from the connection or attributes passed in.
 */
#include "connectors/formatters/ConnectionPropertyFormatters.h"

#include "connectors/common/GoogleConnectorConstants.h"
#include "connectors/formatters/ConnectionWriters.h"
#include "platform/zyncore/HexEncodedString.h"
#include "platform/zyncore/TFormatString.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/ConnectionPropertyFormatter.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/ServerLastUpdateSource.h"
#include "platform/zynmixins/AnalysisServicesFormatter.h"
#include "platform/zynmixins/EssbaseFormatter.h"

namespace {

// String ids of the row labels shared by several formatters; labels used by a single source are
// written as numbers where they are added.
constexpr StringId kType = 3284;
constexpr StringId kServer = 3281;
constexpr StringId kVersion = 3282;
constexpr StringId kCatalog = 3272;
constexpr StringId kRelation = 3283;
constexpr StringId kCube = 3271;
constexpr StringId kUser = 3288;
constexpr StringId kDirectory = 3273;
constexpr StringId kFiles = 3274;
constexpr StringId kLastUpdate = 3276;

// Wraps the name in a TString so that attribute constants can be passed as they are.
TString Attribute(const DataConnection& connection, std::u16string_view name) {
    return connection.GetConnectionAttribute(TString(name));
}

void Server(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kServer, c.GetServerName());
}
void Version(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kVersion, c.GetServerVersionString());
}
void Catalog(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kCatalog, c.GetCatalogName());
}
void Relation(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kRelation, ConnectionPropertyFormatter::FormatRelationProperty(c));
}
void User(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kUser, Attribute(c, DataConnection::attrUsername));
}

// Type, then server, version, catalog, relation and user name.
void Standard(ConnectionPropertyFormatter& f, const DataConnection& c, StringId type) {
    f.AddProperty(kType, type);
    Server(f, c);
    Version(f, c);
    Catalog(f, c);
    Relation(f, c);
    User(f, c);
}

// Type, then server, version and relation: the Hadoop classes.
void ServerVersionRelation(ConnectionPropertyFormatter& f, const DataConnection& c, StringId type) {
    f.AddProperty(kType, type);
    Server(f, c);
    Version(f, c);
    Relation(f, c);
}

// "TABLE (SCHEMA.TABLE)", the schema cleared when it equals the hidden one without regard to case.
TString TableWithSchema(const QualifiedName& table, TString hiddenSchema, bool decode) {
    TString leaf = table.GetLeafValue();
    // A name of one part has no schema, so its root, which would be the table itself, is not taken
    // for one.
    TString schema = table.GetCount() > 1 ? table.GetRootValue() : TString();
    // An empty hidden schema hides nothing.
    if (!hiddenSchema.isEmpty() && schema.CompareNoCase(hiddenSchema) == 0)
        schema.clear();
    // Only the table name is decoded, never the schema. A name that is not hex-encoded fails to
    // decode and is shown as it stands.
    if (decode) {
        TString decoded;
        if (DecodeHexEncodedString(leaf, decoded))
            leaf = decoded;
    }
    if (schema.isEmpty())
        return leaf;
    // %1 appears twice, so the decoded leaf stands both in front and inside the parentheses.
    return TFormatString(u"%1 (%2.%1)").arg(leaf).arg(schema).ToString();
}

// The schema to hide for sources where a user's own tables live under the user name; used by DB2
// and Oracle.
TString UserSchema(const ConnectionAttributes& attrs) {
    return LookupString(attrs, TString(DataConnection::attrUsername));
}

} // namespace

// Leaves out the type row so that Aurora and Google Cloud SQL can add their own and share the rest
// with MySQL. Callers add the type first to keep it at the top.
void MySQLFormatter::FormatCommonProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Server(f, c);
    Version(f, c);
    Catalog(f, c);
    Relation(f, c);
    User(f, c);
}

void AsterNClusterFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 4602);
}

void AuroraFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kType, 6513);
    MySQLFormatter::FormatCommonProperties(f, c);
}

void AWSEMRFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    ServerVersionRelation(f, c, 6510);
}

// There is no server or version row: the project takes their place, and the catalog row is filled
// from the schema attribute instead of GetCatalogName.
void BigQueryFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kType, 99);
    f.AddProperty(6235, Attribute(c, GoogleConnectorConstants::attrProject));
    f.AddProperty(kCatalog, Attribute(c, GoogleConnectorConstants::attrBigQuerySchema));
    Relation(f, c);
}

// Picks the formatter by the class of the cube connection the data came from, and that formatter
// adds its own type row. A class other than these three adds no rows at all.
void CubeDenormFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    const TString cube = Attribute(c, CubeDenormConstants::attrCubeConnClass);
    if (cube == TString(AnalysisServicesConstants::valueClassAttr))
        AnalysisServicesFormatter::FormatProperties(f, c);
    else if (cube == TString(EssbaseConstants::valueClassAttr))
        EssbaseFormatter::FormatProperties(f, c);
    else if (cube == TString(SapBWConstants::valueClassAttr))
        SapBWFormatter::FormatProperties(f, c);
}

void DataStaxFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    ServerVersionRelation(f, c, 6519);
}

void DB2Formatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 4189);
}

void EXASolutionFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 6885);
}

void GeminiFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    // A local workbook is identified by its file name attribute, any other by its server name;
    // both appear under the same files label, and only the type text tells them apart.
    if (IsLocalExcel(c.GetConnectionInfo())) {
        f.AddProperty(kType, 4604);
        f.AddProperty(kFiles, Attribute(c, DataConnection::attrFilename));
    } else {
        f.AddProperty(kType, 4605);
        f.AddProperty(kFiles, c.GetServerName());
    }
    Version(f, c);
    // The date needs the workbook's server; without one the property is left out.
    try {
        // Connections that do not offer a last update yield null from the cast and get no date
        // row. The date is fetched and formatted before AddProperty runs, so an exception leaves
        // no half-filled row behind.
        if (const auto* workbook = dynamic_cast<const ServerLastUpdateSource*>(&c))
            f.AddProperty(kLastUpdate,
                          ConnectionPropertyFormatter::FormatFileDate(workbook->GetServerLastUpdate()));
    } catch (const VeltaraException&) {
    }
}

// Describes the account, property, profile and segment with the chosen dimensions and metrics; a
// server, catalog or relation row is not added.
void GoogleAnalyticsFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    using G = GoogleConnectorConstants;
    f.AddProperty(kType, 91);
    User(f, c);
    f.AddProperty(95, Attribute(c, G::attrAccountName));
    f.AddProperty(96, Attribute(c, G::attrPropertyName));
    f.AddProperty(97, Attribute(c, G::attrProfileName));
    f.AddProperty(259, Attribute(c, G::attrDimensions));
    f.AddProperty(260, Attribute(c, G::attrMetrics));
    f.AddProperty(98, Attribute(c, G::attrSegmentName));
}

void GoogleCloudSQLFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kType, 6521);
    MySQLFormatter::FormatCommonProperties(f, c);
}

void GreenplumFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 4598);
}

void HanaFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 6880);
}

void HiveFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    ServerVersionRelation(f, c, 6467);
}

void HortonWorksFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    ServerVersionRelation(f, c, 6507);
}

void InformaticaFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 6891);
}

void MapRFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    ServerVersionRelation(f, c, 6500);
}

void MonetDBFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 85);
}

void MySQLFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kType, 4397);
    FormatCommonProperties(f, c);
}

// The same rows as Standard without the catalog, which is why the helper is not used.
void OracleFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kType, 4588);
    Server(f, c);
    Version(f, c);
    Relation(f, c);
    User(f, c);
}

void ParAccelFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 4599);
}

void PostgreSQLFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 4595);
}

void RedShiftFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 101);
}

void SapBWFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kType, 6526);
    Server(f, c);
    Version(f, c);
    f.AddProperty(6527, Attribute(c, SapBWConstants::attrSFCClient));
    f.AddProperty(6528, Attribute(c, SapBWConstants::attrSFCLanguage));
    User(f, c);
    Catalog(f, c);
    // The relation text is shown under the cube label, so the Relation helper, which uses the
    // relation label, does not fit here.
    f.AddProperty(kCube, ConnectionPropertyFormatter::FormatRelationProperty(c));
}

void SparkFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    ServerVersionRelation(f, c, 6516);
}

void SplunkFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 6888);
}

void SQLServerFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kType, 4385);
    Server(f, c);
    Version(f, c);
    Catalog(f, c);
    Relation(f, c);
    // The user name belongs to SQL Server's own accounts only.
    if (Attribute(c, DataConnection::attrAuthentication) == TString(SQLServerConstants::valueClassAttr))
        User(f, c);
}

void StatTransferDirectFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kType, 108);
    f.AddProperty(kDirectory, Attribute(c, DataConnection::attrDirectory));
    // The file names are found through the relation, which only a SQL connection has. Any other
    // connection gives an empty list and so no files row.
    const auto* sql = dynamic_cast<const SQLConnection*>(&c);
    const std::vector<TString> files =
        sql ? StatTransferFileFinder::FindFiles(sql->GetRelation()) : std::vector<TString>();
    if (!files.empty())
        f.AddProperty(kFiles, JoinString(files, u", "));
}

void SybaseASEFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 6524);
}

// Follows the SAP BW layout, with the user before the catalog and the relation text under the cube
// label, but without the client and language rows.
void TBIOFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    f.AddProperty(kType, 106);
    Server(f, c);
    Version(f, c);
    User(f, c);
    Catalog(f, c);
    f.AddProperty(kCube, ConnectionPropertyFormatter::FormatRelationProperty(c));
}

void VectorWiseFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 82);
}

void VerticaFormatter::FormatProperties(ConnectionPropertyFormatter& f, const DataConnection& c) {
    Standard(f, c, 4596);
}

// Hides the schema that matches the user name: for user scott, SCOTT.EMP is shown as "EMP" and
// HR.EMP as "EMP (HR.EMP)". The comparison ignores case, so the way the user name was typed does
// not matter.
TString DB2Formatter::FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs) {
    return TableWithSchema(table, UserSchema(attrs), false);
}

TString OracleFormatter::FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs) {
    return TableWithSchema(table, UserSchema(attrs), false);
}

// The attributes are not needed, because the hidden schema is the fixed default "public" and not
// the user's.
TString PostgreSQLFormatter::FormatTableName(const QualifiedName& table, const ConnectionAttributes&) {
    return TableWithSchema(table, u"public", false);
}

// Differs from PostgreSQL only in decoding hex-encoded table names before display.
TString RedShiftFormatter::FormatTableName(const QualifiedName& table, const ConnectionAttributes&) {
    return TableWithSchema(table, u"public", true);
}

// Hides "dbo", so dbo.Orders reads "Orders" while sales.Orders reads "Orders (sales.Orders)".
TString SQLServerFormatter::FormatTableName(const QualifiedName& table, const ConnectionAttributes&) {
    return TableWithSchema(table, u"dbo", false);
}

// Treated like Redshift: "public" is hidden and an encoded table name is decoded.
TString VerticaFormatter::FormatTableName(const QualifiedName& table, const ConnectionAttributes&) {
    return TableWithSchema(table, u"public", true);
}
