/*
 * Connects each connector class to the functions that describe, write, resolve, compare and
 * package its connections. A registration function starts from one of two default sets, generic
 * ODBC or data class, replaces the callbacks for which the connector has its own version, and
 * passes the set to Install. Install stores the six callbacks in six static registries under the
 * class attribute, where the platform's formatters and parser can look them up. The class has to
 * be registered as a data connection first, or the registration has no effect.
 */
#include "connectors/formatters/FormatterHooks.h"

#include "connectors/formatters/ConnectionPropertyFormatters.h"
#include "connectors/formatters/ConnectionWriters.h"
#include "connectors/formatters/DatabaseVariableConnections.h"
#include "connectors/formatters/GoogleSecretAttributes.h"
#include "platform/zyndata/ConnectionPropertyFormatter.h"
#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataConnectionFormatter.h"
#include "platform/zyndata/DataSourceDOMCompare.h"
#include "platform/zyndata/DataSourceParser.h"
#include "platform/zynmixins/GenericODBCFormatter.h"
#include "platform/zynmixins/ProgressOpenEdgeFormatter.h"
#include "platform/zynmixins/SybaseIQFormatter.h"

namespace {

// The six callbacks of one class, in the order the registries are filled.
struct Formatters {
    // Writes the properties shown to people. The two set builders below fill this struct by
    // position, so a change in the order of the fields has to be made in both of them too.
    ConnectionPropertyFormatter::DataFormatter data;
    // Gives the table name shown to people, with or without its schema.
    ConnectionPropertyFormatter::TableNameFormatter tableName;
    // Appends the files a connection depends on to a list, for packaging.
    DataConnectionFormatter::ConnectionFilesLister connectionFiles;
    // Writes the connection element into a document.
    DataConnectionFormatter::OutputFormatter output;
    // Adjusts the paths in a connection element that is being read; it changes the element in
    // place.
    DataSourceParser::ConnectionResolver resolver;
    // Removes attribute differences that should not count when two documents are compared.
    DataSourceDOMCompare::Normaliser normaliser;
};

// Defaults for connectors based on generic ODBC. It differs from DataClassSet only in the
// table-name formatter and the writer; file listing, resolving and normalising are the same in
// both. The property formatter has no default and must be given.
Formatters GenericODBCSet(ConnectionPropertyFormatter::DataFormatter data) {
    return {data,
            &GenericODBCFormatter::FormatTableName,
            &DataClassFormatter::GetConnectionFiles,
            &GenericODBCFormatter::OutputConnection,
            &DataClassFormatter::ResolveConnection,
            &DataClassFormatter::NormaliseConnection};
}

// Defaults for connectors that do not build on the generic ODBC functions. Starting from the wrong
// set would silently change both the table names shown and the attributes written.
Formatters DataClassSet(ConnectionPropertyFormatter::DataFormatter data) {
    return {data,
            &DataClassFormatter::FormatTableName,
            &DataClassFormatter::GetConnectionFiles,
            &DataClassFormatter::OutputConnection,
            &DataClassFormatter::ResolveConnection,
            &DataClassFormatter::NormaliseConnection};
}

void Install(const TString& classAttr, const Formatters& formatters) {
    // A class unknown to DataConnection gets no entry in any registry, so the six never disagree
    // about which classes they hold because of this function. There is no error, so a registration
    // made too early simply has no effect.
    if (!DataConnection::DataConnectionRegistered(classAttr))
        return;
    // Assignment by index replaces an earlier entry, so registering a class again leaves the
    // latest callbacks in force.
    ConnectionPropertyFormatter::sDataFormatters[classAttr] = formatters.data;
    ConnectionPropertyFormatter::sTableNameFormatters[classAttr] = formatters.tableName;
    DataConnectionFormatter::sGetConnectionFiles[classAttr] = formatters.connectionFiles;
    DataConnectionFormatter::sFormatters[classAttr] = formatters.output;
    DataSourceParser::sResolveConnectionRegistry[classAttr] = formatters.resolver;
    DataSourceDOMCompare::sNormaliseConnectionRegistry[classAttr] = formatters.normaliser;
}

} // namespace

// A resolver for connections without a local path; the element stays exactly as it was read.
void DoNothing(DOMElement&) {}

// Takes the generic ODBC set whole; only the property formatter is the connector's own.
void RegisterAsterNClusterFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&AsterNClusterFormatter::FormatProperties));
}

void RegisterAuroraFormatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&AuroraFormatter::FormatProperties);
    // Aurora shares the writer and the normaliser of MySQL. They belong together: both deal with
    // the native-protocol attribute, one when writing and the other when comparing.
    formatters.output = &MySQLFormatter::OutputConnection;
    formatters.normaliser = &MySQLFormatter::NormaliseConnection;
    Install(classAttr, formatters);
}

void RegisterAWSEMRFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&AWSEMRFormatter::FormatProperties));
}

void RegisterBigQueryFormatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&BigQueryFormatter::FormatProperties);
    // Only the writer is replaced; resolving and comparing follow the data-class defaults.
    formatters.output = &BigQueryFormatter::OutputConnection;
    Install(classAttr, formatters);
}

void RegisterCubeDenormFormatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&CubeDenormFormatter::FormatProperties);
    // This writer passes the connection on to the writer of the underlying cube's class.
    formatters.output = &CubeDenormFormatter::OutputConnection;
    Install(classAttr, formatters);
}

void RegisterDataStaxFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&DataStaxFormatter::FormatProperties));
}

void RegisterDB2Formatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&DB2Formatter::FormatProperties);
    // Hides the schema that equals the connection's user name; the connection itself is written by
    // the data-class default.
    formatters.tableName = &DB2Formatter::FormatTableName;
    Install(classAttr, formatters);
}

void RegisterEXASolutionFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&EXASolutionFormatter::FormatProperties));
}

void RegisterGeminiFormatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&GeminiFormatter::FormatProperties);
    // The workbook can be a local file, so listing, writing and resolving are all replaced. The
    // three read the same file name attribute and should change together.
    formatters.connectionFiles = &GeminiFormatter::GetConnectionFiles;
    formatters.output = &GeminiFormatter::OutputConnection;
    formatters.resolver = &GeminiFormatter::ResolveConnection;
    Install(classAttr, formatters);
}

void RegisterGoogleAnalyticsFormatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&GoogleAnalyticsFormatter::FormatProperties);
    formatters.output = &GoogleAnalyticsFormatter::OutputConnection;
    // Replaces the data-class resolver, so no path handling is applied to these connections when
    // they are read.
    formatters.resolver = &DoNothing;
    formatters.normaliser = &GoogleAnalyticsFormatter::NormaliseConnection;
    Install(classAttr, formatters);
}

void RegisterGoogleCloudSQLFormatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&GoogleCloudSQLFormatter::FormatProperties);
    // As with Aurora, the document form is that of MySQL, and only the properties shown differ.
    formatters.output = &MySQLFormatter::OutputConnection;
    formatters.normaliser = &MySQLFormatter::NormaliseConnection;
    Install(classAttr, formatters);
}

void RegisterGreenplumFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&GreenplumFormatter::FormatProperties);
    // Table names stay with the generic ODBC formatter; only the writer is the class's own.
    formatters.output = &GreenplumFormatter::OutputConnection;
    Install(classAttr, formatters);
}

void RegisterHanaFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&HanaFormatter::FormatProperties);
    // Needed for the variables: the generic ODBC writer would be used otherwise, and this one adds
    // the variables element.
    formatters.output = &HanaFormatter::OutputConnection;
    Install(classAttr, formatters);
}

void RegisterHiveFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&HiveFormatter::FormatProperties));
}

void RegisterHortonWorksFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&HortonWorksFormatter::FormatProperties));
}

void RegisterInformaticaFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&InformaticaFormatter::FormatProperties));
}

void RegisterMapRFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&MapRFormatter::FormatProperties));
}

void RegisterMonetDBFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&MonetDBFormatter::FormatProperties);
    // The class's own writer outputs SQL connections only, so a connection of another kind leaves
    // no element.
    formatters.output = &MonetDBFormatter::OutputConnection;
    Install(classAttr, formatters);
}

void RegisterMySQLFormatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&MySQLFormatter::FormatProperties);
    // Aurora and Google Cloud SQL register the same two functions, so a change in either affects
    // three classes.
    formatters.output = &MySQLFormatter::OutputConnection;
    formatters.normaliser = &MySQLFormatter::NormaliseConnection;
    Install(classAttr, formatters);
}

void RegisterOracleFormatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&OracleFormatter::FormatProperties);
    // Like DB2, hides the schema that equals the user name and keeps the data-class writer.
    formatters.tableName = &OracleFormatter::FormatTableName;
    Install(classAttr, formatters);
}

void RegisterParAccelFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&ParAccelFormatter::FormatProperties);
    formatters.output = &ParAccelFormatter::OutputConnection;
    Install(classAttr, formatters);
}

void RegisterPostgreSQLFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&PostgreSQLFormatter::FormatProperties);
    // Leaves out the "public" schema, where the generic ODBC default would be used otherwise.
    formatters.tableName = &PostgreSQLFormatter::FormatTableName;
    formatters.output = &PostgreSQLFormatter::OutputConnection;
    Install(classAttr, formatters);
}

// Property formatter and defaults all come from the platform's shared formatters; nothing here is
// specific to this directory.
void RegisterProgressOpenEdgeFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&ProgressOpenEdgeFormatter::FormatProperties));
}

void RegisterRedShiftFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&RedShiftFormatter::FormatProperties);
    // Has its own formatter instead of the PostgreSQL one because hex-encoded table names are
    // decoded as well. The writer stays the generic ODBC one.
    formatters.tableName = &RedShiftFormatter::FormatTableName;
    Install(classAttr, formatters);
}

void RegisterSapBWFormatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&SapBWFormatter::FormatProperties);
    // Starts from the data-class set, unlike HANA, although both writers add database variables.
    formatters.output = &SapBWFormatter::OutputConnection;
    Install(classAttr, formatters);
}

void RegisterSparkFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&SparkFormatter::FormatProperties));
}

void RegisterSplunkFormatters(const TString& classAttr) {
    Install(classAttr, GenericODBCSet(&SplunkFormatter::FormatProperties));
}

void RegisterSQLServerFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&SQLServerFormatter::FormatProperties);
    formatters.tableName = &SQLServerFormatter::FormatTableName;
    // This writer also decides, by the authentication attribute, whether the credentials are kept.
    formatters.output = &SQLServerFormatter::OutputConnection;
    Install(classAttr, formatters);
}

void RegisterStatTransferDirectFormatters(const TString& classAttr) {
    Formatters formatters = DataClassSet(&StatTransferDirectFormatter::FormatProperties);
    // Four callbacks are replaced because the data files come from the relation's tables and a
    // directory attribute: they are listed, written, resolved and compared on that basis.
    formatters.connectionFiles = &StatTransferDirectFormatter::GetConnectionFiles;
    formatters.output = &StatTransferDirectFormatter::OutputConnection;
    formatters.resolver = &StatTransferDirectFormatter::ResolveConnection;
    formatters.normaliser = &StatTransferDirectFormatter::NormaliseConnection;
    Install(classAttr, formatters);
}

void RegisterSybaseASEFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&SybaseASEFormatter::FormatProperties);
    // The writer drops empty connect-string extras and otherwise passes the attributes on, less
    // any secure information left out.
    formatters.output = &SybaseASEFormatter::OutputConnection;
    Install(classAttr, formatters);
}

void RegisterSybaseIQFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&SybaseIQFormatter::FormatProperties);
    // Both functions come from the platform's shared formatters, while the rest of the set is
    // generic ODBC.
    formatters.output = &SybaseIQFormatter::OutputConnection;
    Install(classAttr, formatters);
}

// The data-class set unchanged, apart from the property formatter.
void RegisterTBIOFormatters(const TString& classAttr) {
    Install(classAttr, DataClassSet(&TBIOFormatter::FormatProperties));
}

void RegisterVectorWiseFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&VectorWiseFormatter::FormatProperties);
    // Like the MonetDB writer, this one writes SQL connections only.
    formatters.output = &VectorWiseFormatter::OutputConnection;
    Install(classAttr, formatters);
}

void RegisterVerticaFormatters(const TString& classAttr) {
    Formatters formatters = GenericODBCSet(&VerticaFormatter::FormatProperties);
    // Leaves out "public" and decodes hex-encoded names, as for RedShift, but through the class's
    // own function.
    formatters.tableName = &VerticaFormatter::FormatTableName;
    formatters.output = &VerticaFormatter::OutputConnection;
    Install(classAttr, formatters);
}
