#pragma once
// The constants of the connector classes: each class's class attribute, which keys every connector
// registry, and the authentication values and option names the registration uses. Plain constexpr
// texts, so no constant depends on the order in which static objects are built.

#include "platform/zyncore/VersionNumber.h"

#include <cstdint>
#include <string_view>

// A version fixed at compile time; converts to VersionNumber wherever one is compared or stored.
struct ConstVersion {
    std::uint32_t parts[4] = {0, 0, 0, 0};
    int count = 3;

    constexpr ConstVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t build)
        : parts{major, minor, build, 0}, count(3) {}
    constexpr ConstVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t build,
                           std::uint32_t fourth)
        : parts{major, minor, build, fourth}, count(4) {}

    VersionNumber ToVersion() const {
        return VersionNumber(std::vector<std::uint32_t>(parts, parts + count));
    }
    operator VersionNumber() const { return ToVersion(); }
};

// Relational connectors.
struct AsterNClusterConstants {
    static constexpr std::u16string_view valueClassAttr = u"asterncluster";
    static constexpr std::u16string_view valueDefaultPort = u"2406";
    // The character set the oldest driver family must be told: kept with the connection's attributes.
    static constexpr std::u16string_view attrExpectedCharset = u"expected-charset";
    static constexpr std::u16string_view valueCharsetUTF8 = u"UTF8";
};
struct AuroraConstants {
    static constexpr std::u16string_view valueClassAttr = u"aurora";
    static constexpr std::u16string_view valueDefaultPort = u"3306";
};
struct BigSQLConstants {
    static constexpr std::u16string_view valueClassAttr = u"bigsql";
    static constexpr std::u16string_view valueDefaultPort = u"51000";
};
struct DB2Constants {
    static constexpr std::u16string_view valueClassAttr = u"db2";
    static constexpr std::u16string_view valueDefaultPort = u"50000";
};
struct EXASolutionConstants {
    static constexpr std::u16string_view valueClassAttr = u"exasolution";
    static constexpr std::u16string_view valueDefaultPort = u"8563";
};
struct FirebirdConstants {
    static constexpr std::u16string_view valueClassAttr = u"firebird";
    static constexpr std::u16string_view valueDefaultPort = u"3050";
};
struct GoogleCloudSQLConstants {
    static constexpr std::u16string_view valueClassAttr = u"googlecloudsql";
    static constexpr std::u16string_view valueDefaultPort = u"3306";
};
struct GreenplumConstants {
    static constexpr std::u16string_view valueClassAttr = u"greenplum";
    static constexpr std::u16string_view valueDefaultPort = u"5432";
    // Every PostgreSQL-family driver name begins with it.
    static constexpr std::u16string_view sDriverNamePostgresFamily = u"PostgreSQL";
    // The DataDirect Greenplum drivers; the group captures the driver version in the name.
    static constexpr std::u16string_view sDriverNameDataDirectFamilyRegex =
        u"DataDirect ?([0-9.]*) Greenplum";
    static constexpr std::u16string_view sDriverNameDataDirectFamily_v61 =
        u"DataDirect 6.1 Greenplum Wire Protocol";
    static constexpr std::u16string_view sDriverNameDataDirectFamily_v71 =
        u"DataDirect 7.1 Greenplum Wire Protocol";
};
struct HanaConstants {
    static constexpr std::u16string_view valueClassAttr = u"saphana";
    static constexpr std::u16string_view valueDefaultPort = u"30015";
};
struct InformaticaConstants {
    static constexpr std::u16string_view valueClassAttr = u"informatica";
    static constexpr std::u16string_view valueDefaultPort = u"9080";
};
struct MarkLogicConstants {
    static constexpr std::u16string_view valueClassAttr = u"marklogic";
    static constexpr std::u16string_view valueDefaultPort = u"8000";
};
struct MonetDBConstants {
    static constexpr std::u16string_view valueClassAttr = u"monetdb";
};
struct MySQLConstants {
    static constexpr std::u16string_view valueClassAttr = u"mysql";
    static constexpr std::u16string_view valueDefaultPort = u"3306";
    // Server versions: 4.0 and 4.1 choose the dialect, 5.0 brought information_schema.
    static constexpr ConstVersion sVersion40{4, 0, 0};
    static constexpr ConstVersion sVersion41{4, 1, 0};
    static constexpr ConstVersion sVersion50{5, 0, 0};
    // Driver versions: older than 3.51 is refused; from 5.1 the driver speaks Unicode and cancels.
    static constexpr ConstVersion sDriverVersionMinimum_3_51{3, 51, 0};
    static constexpr ConstVersion sDriverVersionFamily_5_1{5, 1, 0};
    // Protocol creation tries this many times, each time without the drivers the server rejected.
    static constexpr int sProtocolInitAttempts = 3;
    // Column-record attributes the connection sets for the dialect's column definitions and indexes.
    static constexpr std::u16string_view attrMySQLCollationID = u"mysql-collation";
    static constexpr std::u16string_view attrMySQLCharSet = u"mysql-charset";
    static constexpr std::u16string_view attrMySQLBlobText = u"mysql-blob-text";
};
struct NetezzaConstants {
    static constexpr std::u16string_view valueClassAttr = u"netezza";
    static constexpr std::u16string_view valueDefaultPort = u"5480";
};
struct OracleConstants {
    static constexpr std::u16string_view valueClassAttr = u"oracle";
    // Operating-system authentication.
    static constexpr std::u16string_view valueOSAuthAttr = u"os-authentication";
    static constexpr std::u16string_view optionBoolAllowPathLoad = u"OracleAllowPathLoad";
};
struct ParAccelConstants {
    static constexpr std::u16string_view valueClassAttr = u"paraccel";
    static constexpr std::u16string_view valueDefaultPort = u"5439";
    // The driver of servers before 4.0, and the one of 4.0 and later.
    static constexpr std::u16string_view sDriverName = u"ParAccel";
    static constexpr std::u16string_view sDriverName40 = u"ParAccel ODBC 4.0";
    // The driver a connection asks for; the protocol replaces it when it does not suit the server.
    static constexpr std::u16string_view attrPreferredDriverName = u"preferred-driver-name";
};
struct PostgreSQLConstants {
    static constexpr std::u16string_view valueClassAttr = u"postgres";
    static constexpr std::u16string_view valueDefaultPort = u"5432";
    static constexpr std::u16string_view optionBoolAnsi = u"PostgreSQLAnsi";
    // Names of the psqlODBC drivers.
    static constexpr std::u16string_view sDriverNameUnicode = u"PostgreSQL Unicode";
    static constexpr std::u16string_view sDriverNameAnsi = u"PostgreSQL ANSI";
    static constexpr std::u16string_view sDriverNameUnicode64 = u"PostgreSQL Unicode(x64)";
    static constexpr std::u16string_view sDriverNameAnsi64 = u"PostgreSQL ANSI(x64)";
};
struct ProgressOpenEdgeConstants {
    static constexpr std::u16string_view valueClassAttr = u"progressopenedge";
    static constexpr std::u16string_view valueDefaultPort = u"2055";
};
struct RedShiftConstants {
    static constexpr std::u16string_view valueClassAttr = u"redshift";
    static constexpr std::u16string_view valueDefaultPort = u"5439";
    // "yes" or "no" once the protocol has found out whether the cluster has a single node.
    static constexpr std::u16string_view attrSingleNode = u"single-node";
    static constexpr std::u16string_view sAmazonDriver32 = u"Amazon Redshift (x86)";
    static constexpr std::u16string_view sAmazonDriver64 = u"Amazon Redshift (x64)";
    static constexpr std::u16string_view sAmazonDriverMac = u"Amazon Redshift";
    // The oldest PostgreSQL driver that reads Redshift correctly (compared on three parts).
    static constexpr ConstVersion sMinimumDriverVersion{9, 3, 400};
};
struct SQLServerConstants {
    static constexpr std::u16string_view valueClassAttr = u"sqlserver";
    // User name and password; the formatters compare the authentication attribute with the class
    // attribute, so the two texts are one.
    static constexpr std::u16string_view valueAuthUsernameAndPassword = valueClassAttr;
    // Integrated (operating-system) authentication.
    static constexpr std::u16string_view valueSSPIAttr = u"sspi";
};
struct SybaseASEConstants {
    static constexpr std::u16string_view valueClassAttr = u"sybasease";
    static constexpr std::u16string_view valueDefaultPort = u"5000";
};
struct SybaseIQConstants {
    static constexpr std::u16string_view valueClassAttr = u"sybaseiq";
    static constexpr std::u16string_view valueDefaultPort = u"2638";
    static constexpr std::u16string_view valueIntegratedAuth = u"integrated";
};
struct TeradataConstants {
    static constexpr std::u16string_view valueClassAttr = u"teradata";
    static constexpr std::u16string_view valueAuthIntegrated = u"integrated";
};
struct VectorWiseConstants {
    static constexpr std::u16string_view valueClassAttr = u"vectorwise";
    // Authentication through a virtual node of the client installation.
    static constexpr std::u16string_view valueVNode = u"vnode";
};
struct VerticaConstants {
    static constexpr std::u16string_view valueClassAttr = u"vertica";
    static constexpr std::u16string_view valueDefaultPort = u"5433";
    static constexpr std::u16string_view optionBoolLogProjectionQueries = u"VerticaLogProjectionQueries";
};

// Hadoop connectors.
struct AWSEMRConstants {
    static constexpr std::u16string_view valueClassAttr = u"awshadoophive";
    static constexpr std::u16string_view valueDefaultPort = u"10000";
};
struct DataStaxConstants {
    static constexpr std::u16string_view valueClassAttr = u"datastax";
    static constexpr std::u16string_view valueDefaultPort = u"10000";
};
struct HiveConstants {
    static constexpr std::u16string_view valueClassAttr = u"hadoophive";
    static constexpr std::u16string_view valueDefaultPort = u"10000";
    static constexpr std::u16string_view valueAuthKerberos = u"kerberos";
    static constexpr std::u16string_view optionBoolDriverSupportsAdvancedConnectionTypes =
        u"HiveDriverSupportsAdvancedConnectionTypes";
    static constexpr std::u16string_view optionDriverSupportsHiveServer2 = u"HiveDriverSupportsHiveServer2";
    static constexpr std::u16string_view optionDriverSupportsImpala = u"HiveDriverSupportsImpala";
    static constexpr std::u16string_view optionDriverSupportsNewImpala = u"HiveDriverSupportsNewImpala";
};
struct HortonWorksConstants {
    static constexpr std::u16string_view valueClassAttr = u"hortonworkshadoophive";
    static constexpr std::u16string_view optionDriverSupportsHiveServer2 =
        u"HortonWorksDriverSupportsHiveServer2";
};
struct MapRConstants {
    static constexpr std::u16string_view valueClassAttr = u"maprhadoophive";
    static constexpr std::u16string_view optionDriverSupportsHiveServer2 = u"MapRDriverSupportsHiveServer2";
};
struct SparkConstants {
    static constexpr std::u16string_view valueClassAttr = u"spark";
    static constexpr std::u16string_view valueAuthKerberos = u"kerberos";
    static constexpr std::u16string_view optionDriverSupportsHTTPAuth = u"SparkDriverSupportsHTTPAuth";
};

// Web, cloud and application connectors.
struct BigQueryConstants {
    static constexpr std::u16string_view valueClassAttr = u"bigquery";
    // The server of every BigQuery connection, and the protocol attribute: the native REST protocol
    // unless it names ODBC.
    static constexpr std::u16string_view valueServerAttr = u"bigquery.googleapis.com";
    static constexpr std::u16string_view attrConnectionProtocol = u"bq-protocol";
    static constexpr std::u16string_view valueProtocolNativeAPI = u"native-api";
    static constexpr std::u16string_view valueProtocolODBC = u"odbc";
    // The chosen project, its catalog and the public data sets everyone may read.
    static constexpr std::u16string_view attrProject = u"project";
    static constexpr std::u16string_view attrCatalog = u"CATALOG";
    static constexpr std::u16string_view valuePublicDataProject = u"publicdata";
};
struct GoogleAnalyticsConstants {
    static constexpr std::u16string_view valueClassAttr = u"google-analytics";
};
struct SalesforceConstants {
    static constexpr std::u16string_view valueClassAttr = u"salesforce";
    static constexpr std::u16string_view attrRemoteAPIVersion = u"remote-api-version";
    static constexpr std::u16string_view valueDefaultServer = u"login.salesforce.com";
};
struct SplunkConstants {
    static constexpr std::u16string_view valueClassAttr = u"splunk";
    static constexpr std::u16string_view valueDefaultPort = u"8089";
};

// Cube and OLAP connectors.
struct AnalysisServicesConstants {
    static constexpr std::u16string_view valueClassAttr = u"msolap";
    static constexpr std::u16string_view valueSSPIAttr = u"sspi";
};
struct CubeDenormConstants {
    static constexpr std::u16string_view valueClassAttr = u"cubedenorm";
    // The class of the cube a denormalised connection reads.
    static constexpr std::u16string_view attrCubeConnClass = u"cube-connection-class";
};
struct EssbaseConstants {
    static constexpr std::u16string_view valueClassAttr = u"essbase";
};
struct GeminiConstants {
    static constexpr std::u16string_view valueClassAttr = u"powerpivot";
    // As for SQL Server: the user-name-and-password value is the class attribute.
    static constexpr std::u16string_view valueAuthUsernameAndPassword = valueClassAttr;
    static constexpr std::u16string_view valueSSPIAttr = u"sspi";
    // Where the workbook lives, and how its path is given.
    static constexpr std::u16string_view attrGeminiExcelLocation = u"excel-location";
    static constexpr std::u16string_view valueLocalExcelAttr = u"local";
    static constexpr std::u16string_view valueSharePointAttr = u"sharepoint";
    static constexpr std::u16string_view attrGeminiPathType = u"path-type";
    static constexpr std::u16string_view valueUNCAttr = u"unc";
    static constexpr std::u16string_view valueURLAttr = u"url";
    static constexpr std::u16string_view attrGeminiDisplayPath = u"display-path";
};
struct SapBWConstants {
    static constexpr std::u16string_view valueClassAttr = u"sapbw";
    // The SAP client number and logon language of a connection.
    static constexpr std::u16string_view attrSFCClient = u"sap-client";
    static constexpr std::u16string_view attrSFCLanguage = u"sap-language";
};
struct TBIOConstants {
    static constexpr std::u16string_view valueClassAttr = u"teradata-olap";
};

// File and layered connectors.
struct SQLLayeredConstants {
    static constexpr std::u16string_view valueClassAttr = u"sqlproxy";
};
struct StatTransferConstants {
    static constexpr std::u16string_view valueClassAttr = u"stat";
};
struct StatTransferDirectConstants {
    static constexpr std::u16string_view valueClassAttr = u"stat-direct";
};

// Classes the platform registers itself.
struct AccessConstants {
    static constexpr std::u16string_view valueClassAttr = u"msaccess";
};
// The desktop database engine behind the Access and Excel connections.
struct JetConstants {
    // The ODBC driver chosen for the connection's file (AccessConnection::DriverForFile).
    static constexpr std::u16string_view attrDriver = u"driver";
};
struct DataEngineConstants {
    static constexpr std::u16string_view valueClassAttr = u"dataengine";
};
struct ExcelConstants {
    static constexpr std::u16string_view valueClassAttr = u"excel";
};
struct ExcelDirectConstants {
    static constexpr std::u16string_view valueClassAttr = u"excel-direct";
};
struct GenericODBCConstants {
    static constexpr std::u16string_view valueClassAttr = u"genericodbc";
};
struct ODataConstants {
    static constexpr std::u16string_view valueClassAttr = u"odata";
};
struct TextFileConstants {
    static constexpr std::u16string_view valueClassAttr = u"textfile";
};
struct TextScanConstants {
    static constexpr std::u16string_view valueClassAttr = u"textscan";
};
