/*
 * Turns a connection into the element stored in a data-source document, and helps to compare,
 * resolve and package such documents. Apart from the cube writer, which passes the work on to
 * another class's writer, each writer takes its own copy of the connection's attributes, prunes
 * that copy with the small helpers below and hands it to the formatter, which writes an SQL or an
 * MDX connection. The connection itself is const, so pruning touches the copy alone and has to be
 * finished before the output call. For statistical files, a visitor over the relation supplies the
 * data file names that the writer and the file lister need.
 */
#include "connectors/formatters/ConnectionWriters.h"

#include "connectors/formatters/DatabaseVariableConnections.h"
#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/TPath.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataConnectionFormatter.h"
#include "platform/zyndata/DataSourceParser.h"
#include "platform/zyndata/PathTransform.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLTableRelation.h"
#include "platform/zynmixins/AnalysisServicesFormatter.h"
#include "platform/zynmixins/EssbaseFormatter.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "platform/zynmixins/StatTransferConnectionHelpers.h"

namespace {

using Attrs = ConnectionAttributes;

// The flag is asked for at each call and not cached, so a change of mode takes effect with the
// next connection written.
bool UnitTestMode() {
    return AppConfig::GetInstance().GetUnitTestFlag();
}

// P: without secure information, no password, token or secret (the connection's own or one inside
// its connect-string extras) reaches the document.
void RemoveSecrets(const DataConnectionFormatter& formatter, Attrs& attrs) {
    // Works in place on the writer's copy, so it has to run before the attributes are handed to
    // the formatter.
    if (!formatter.GetIncludeSecureInfo())
        DataClassFormatter::RemoveSecureInfo(attrs);
}

// E: an absent or empty attribute is not written.
void DropEmpty(Attrs& attrs, std::u16string_view name) {
    // The lookup uses find because indexing would insert the very empty entry this function is
    // meant to remove.
    const auto found = attrs.find(TString(name));
    if (found != attrs.end() && found->second.isEmpty())
        attrs.erase(found);
}

// U: in unit-test mode, a present but empty attribute is not written.
void DropEmptyInUnitTests(Attrs& attrs, std::u16string_view name) {
    if (UnitTestMode())
        DropEmpty(attrs, name);
}

// N: in unit-test mode, a native-ODBC-protocol attribute other than "no" is not written.
void DropNativeProtocolInUnitTests(Attrs& attrs) {
    if (!UnitTestMode())
        return;
    const auto found = attrs.find(TString(DataConnection::attrNativeODBCProtocol));
    // For example, "yes" is dropped, "no" is kept, and an absent attribute stays absent because
    // nothing is inserted.
    if (found != attrs.end() && found->second != TString(DataConnection::valueNoAttr))
        attrs.erase(found);
}

// A: an authentication other than the class's user-name-and-password one keeps no credentials. The
// attribute is read with insertion, so a connection without one is written with an empty one.
void DropCredentialsUnless(Attrs& attrs, std::u16string_view usernamePassword) {
    if (attrs[TString(DataConnection::attrAuthentication)] != TString(usernamePassword)) {
        // Erasing by key does nothing when the attribute is absent, so it does not matter whether
        // RemoveSecrets has already taken the password out.
        attrs.erase(TString(DataConnection::attrUsername));
        attrs.erase(TString(DataConnection::attrPassword));
    }
}

// Short name for the attribute that most writers below drop when it is empty; the Vertica, Gemini
// and statistical-file writers leave it as it is.
const std::u16string_view kExtras = ODBCConstants::attrODBCConnectStringExtras;

// The runtime type of the connection picks the output form. A connection that is not an SQL
// connection still gets an element, written as MDX, so the callers need no check of their own.
void WriteSQL(DataConnectionFormatter& formatter, const Attrs& attrs, const DataConnection& connection) {
    if (const auto* sql = dynamic_cast<const SQLConnection*>(&connection))
        formatter.OutputSQLConnection(attrs, *sql);
    else
        formatter.OutputMDXConnection(attrs, connection);
}

// Unlike WriteSQL there is no fallback: a connection that is not an SQL connection produces no
// element and no error.
void WriteOnlySQL(DataConnectionFormatter& formatter, const Attrs& attrs, const DataConnection& connection) {
    if (const auto* sql = dynamic_cast<const SQLConnection*>(&connection))
        formatter.OutputSQLConnection(attrs, *sql);
}

} // namespace

// Each call uses a fresh visitor, so files of an earlier relation cannot leak into the list. The
// base class walks the relation tree and the overrides below collect. A null relation gives an
// empty list, which callers must expect.
std::vector<TString> StatTransferFileFinder::FindFiles(const SQLRelationRef& relation) {
    StatTransferFileFinder finder;
    if (relation)
        finder.Visit(relation.get());
    return finder.m_files;
}

// The empty body ends the visit here, so tables inside the subquery are not reached and add no
// files.
void StatTransferFileFinder::VisitSQLSubqueryRelation(const SQLSubqueryRelation&) {}

// Adds one entry per visited table without looking for duplicates, so a table joined to itself
// lists its file twice. The order counts too, because the statistical-file writer maps its folder
// by the first entry.
void StatTransferFileFinder::VisitSQLTableRelation(const SQLTableRelation& relation) {
    m_files.push_back(StatTransferConnectionHelpers::FileFromTable(relation.GetTableName()));
}

// Serves Aurora and Google Cloud SQL as well, which register this same writer, so a change here
// alters the documents of all three classes. The output context is not used, so the target version
// has no influence.
void MySQLFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                      const XMLOutputContext&) {
    // Held by value, so the erasures below leave the connection's own attributes alone.
    Attrs attrs = connection.GetConnectionInfo();
    DropEmpty(attrs, kExtras);
    DropEmpty(attrs, DataConnection::attrExpectedDriverVersion);
    DropNativeProtocolInUnitTests(attrs);
    DropEmptyInUnitTests(attrs, DataConnection::attrSourceCharset);
    DropEmpty(attrs, DataConnection::attrSSLMode);
    DropEmpty(attrs, DataConnection::attrSSLCert);
    RemoveSecrets(formatter, attrs);
    WriteSQL(formatter, attrs, connection);
}

// Run on attributes that are about to be compared. With "yes" erased, a connection that spells out
// the default equals one without the attribute, while "no" stays and still counts as a difference.
void MySQLFormatter::NormaliseConnection(const DOMElement&, ConnectionAttributes& attrs) {
    const auto found = attrs.find(TString(DataConnection::attrNativeODBCProtocol));
    if (found != attrs.end() && found->second == TString(DataConnection::valueYesAttr))
        attrs.erase(found);
}

void GreenplumFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                          const DataConnection& connection, const XMLOutputContext&) {
    Attrs attrs = connection.GetConnectionInfo();
    DropEmpty(attrs, kExtras);
    RemoveSecrets(formatter, attrs);
    WriteSQL(formatter, attrs, connection);
}

// Uses the SQL-only output, so nothing is written for a connection of another kind.
void MonetDBFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                        const XMLOutputContext&) {
    Attrs attrs = connection.GetConnectionInfo();
    RemoveSecrets(formatter, attrs);
    DropEmpty(attrs, kExtras);
    DropEmptyInUnitTests(attrs, DataConnection::attrSourceCharset);
    WriteOnlySQL(formatter, attrs, connection);
}

void ParAccelFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                         const XMLOutputContext&) {
    Attrs attrs = connection.GetConnectionInfo();
    RemoveSecrets(formatter, attrs);
    DropEmpty(attrs, kExtras);
    WriteSQL(formatter, attrs, connection);
}

void PostgreSQLFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                           const DataConnection& connection, const XMLOutputContext&) {
    Attrs attrs = connection.GetConnectionInfo();
    RemoveSecrets(formatter, attrs);
    DropEmpty(attrs, kExtras);
    DropEmpty(attrs, DataConnection::attrSSLMode);
    WriteSQL(formatter, attrs, connection);
}

void SybaseASEFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                          const DataConnection& connection, const XMLOutputContext&) {
    Attrs attrs = connection.GetConnectionInfo();
    DropEmpty(attrs, kExtras);
    RemoveSecrets(formatter, attrs);
    WriteSQL(formatter, attrs, connection);
}

void SQLServerFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                          const DataConnection& connection, const XMLOutputContext&) {
    Attrs attrs = connection.GetConnectionInfo();
    RemoveSecrets(formatter, attrs);
    // This applies even when secure information is to be included: RemoveSecrets then keeps the
    // credentials, and this step still takes them out for any other authentication.
    DropCredentialsUnless(attrs, SQLServerConstants::valueAuthUsernameAndPassword);
    // These optional attributes go only when they are empty; a value that was set reaches the
    // document unchanged.
    DropEmpty(attrs, DataConnection::attrCrewbaseAuthMode);
    DropEmpty(attrs, DataConnection::attrImpersonateUser);
    DropEmpty(attrs, DataConnection::attrExpectedDriverVersion);
    DropEmpty(attrs, DataConnection::attrMinimumDriverVersion);
    DropEmpty(attrs, DataConnection::attrIsolationLevel);
    DropEmpty(attrs, kExtras);
    DropEmpty(attrs, DataConnection::attrSSLMode);
    DropNativeProtocolInUnitTests(attrs);
    WriteSQL(formatter, attrs, connection);
}

void VectorWiseFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                           const DataConnection& connection, const XMLOutputContext&) {
    Attrs attrs = connection.GetConnectionInfo();
    RemoveSecrets(formatter, attrs);
    DropEmpty(attrs, kExtras);
    DropEmptyInUnitTests(attrs, DataConnection::attrSourceCharset);
    WriteOnlySQL(formatter, attrs, connection);
}

void VerticaFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                        const XMLOutputContext&) {
    Attrs attrs = connection.GetConnectionInfo();
    // Dropped whatever its value, in either of the two test modes, while the unit-test helpers
    // above look at the value and know only the unit-test flag.
    if (UnitTestMode() || AppConfig::GetInstance().GetTestMode())
        attrs.erase(TString(kAttrIncompatibleDriverVersion));
    DropEmpty(attrs, DataConnection::attrExpectedDriverVersion);
    RemoveSecrets(formatter, attrs);
    WriteSQL(formatter, attrs, connection);
}

bool GeminiFormatter::IsLocalExcel(const ConnectionAttributes& attrs) {
    const auto itFile = attrs.find(TString(GeminiConstants::attrGeminiExcelLocation));
    // The dereference below relies on this call not returning.
    if (itFile == attrs.end())
        ThrowLogicException(u"GeminiFormatter", 35, u"itFile != attr.end()");
    return itFile->second == TString(GeminiConstants::valueLocalExcelAttr);
}

void GeminiFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                       const XMLOutputContext&) {
    Attrs attrs = connection.GetConnectionInfo();
    const TString filename(DataConnection::attrFilename);
    // The order of the conditions matters. Without a path transform the Excel location is not
    // looked up, so its absence is an error only when paths are being mapped. The count check
    // keeps the indexing below from inserting an empty file name.
    if (const PathTransform* transform = formatter.GetPathTransform();
        transform && IsLocalExcel(attrs) && attrs.count(filename))
        attrs[filename] = transform->Transform(attrs[filename]);
    RemoveSecrets(formatter, attrs);
    DropCredentialsUnless(attrs, GeminiConstants::valueAuthUsernameAndPassword);
    // Written as MDX without a type test, since this class has no SQL form here.
    formatter.OutputMDXConnection(attrs, connection);
}

// Copies the element's attributes into a map so that the same test serves both writing and
// reading. Only a local workbook has its file name resolved, and an element without the Excel
// location raises the logic error of IsLocalExcel.
void GeminiFormatter::ResolveConnection(DOMElement& connection) {
    const ConnectionAttributes attrs(connection.GetAttributes().begin(), connection.GetAttributes().end());
    if (IsLocalExcel(attrs))
        DataSourceParser::ResolveFile(connection, DataConnection::attrFilename, false);
}

// Does not ask where the workbook is, so an attribute map without the Excel location is no error
// here. Without a file name, the caller's list stays as it was.
void GeminiFormatter::GetConnectionFiles(const DataConnection& connection, std::vector<TString>& files) {
    const ConnectionAttributes attrs = connection.GetConnectionInfo();
    if (const auto file = attrs.find(TString(DataConnection::attrFilename)); file != attrs.end())
        files.push_back(file->second);
}

void StatTransferDirectFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                                   const DataConnection& connection,
                                                   const XMLOutputContext&) {
    // The relation is needed to find the data files, and only an SQL connection has one; for any
    // other kind nothing is written.
    const auto* sql = dynamic_cast<const SQLConnection*>(&connection);
    if (!sql)
        return;
    Attrs attrs = connection.GetConnectionInfo();
    const TString directory(DataConnection::attrDirectory);
    if (const auto found = attrs.find(directory); found != attrs.end()) {
        // The separators change before the mapping, so the transform sees one form only: "C:\data"
        // becomes "C:/data".
        TPath folder(found->second.replaced(u"\\", u"/"));
        if (const PathTransform* transform = formatter.GetPathTransform()) {
            const std::vector<TString> files = StatTransferFileFinder::FindFiles(sql->GetRelation());
            // Without a first file name there is no path to send through the transform, and the
            // folder changes in its separators alone.
            if (!files.empty() && !files.front().isEmpty()) {
                const TPath joined = TPath(folder) / TPath(files.front());
                const TPath mapped(transform->Transform(joined.GenericString()));
                // The parent is taken only if the file really moved. With folder "C:/data" and
                // first file "a.sav", a transform that gives "Data/a.sav" makes the folder "Data";
                // one that returns "C:/data/a.sav" leaves "C:/data". Later files are not
                // consulted.
                if (mapped.Compare(joined) != 0)
                    folder = mapped.Parent();
            }
        }
        // The iterator is still valid because nothing has been erased from the map since the
        // lookup.
        found->second = folder.GenericString();
    }
    // A file connection holds no password of its own, but none may reach the document either.
    RemoveSecrets(formatter, attrs);
    formatter.OutputSQLConnection(attrs, *sql);
}

// Two connections that differ only in this attribute compare as equal; the data files are taken
// from the relation's tables and not from here.
void StatTransferDirectFormatter::NormaliseConnection(const DOMElement&, ConnectionAttributes& attrs) {
    attrs.erase(TString(DataConnection::attrFilename));
}

void StatTransferDirectFormatter::ResolveConnection(DOMElement& connection) {
    DataSourceParser::ResolveDirectory(connection, DataConnection::attrDirectory, false);
}

// Joins the folder, as the connection holds it, with each file of the relation, keeping visit
// order and duplicates. A connection that is not an SQL connection adds nothing to the list.
void StatTransferDirectFormatter::GetConnectionFiles(const DataConnection& connection,
                                                     std::vector<TString>& files) {
    const auto* sql = dynamic_cast<const SQLConnection*>(&connection);
    if (!sql)
        return;
    const TString folder = connection.GetConnectionAttribute(TString(DataConnection::attrDirectory));
    for (const TString& file : StatTransferFileFinder::FindFiles(sql->GetRelation()))
        files.push_back(JoinPath(folder, file));
}

// The cube's class, stored as an attribute, selects the writer; a class outside the three tested
// here writes nothing. Secure information is left to the chosen writer.
void CubeDenormFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                           const DataConnection& connection, const XMLOutputContext&) {
    const TString cube = connection.GetConnectionAttribute(TString(CubeDenormConstants::attrCubeConnClass));
    // A default context replaces the caller's, so the target version the caller asked for does not
    // reach the chosen writer.
    const XMLOutputContext current;
    if (cube == TString(AnalysisServicesConstants::valueClassAttr))
        AnalysisServicesFormatter::OutputConnection(formatter, connection, current);
    else if (cube == TString(EssbaseConstants::valueClassAttr))
        EssbaseFormatter::OutputConnection(formatter, connection, current);
    else if (cube == TString(SapBWConstants::valueClassAttr))
        SapBWFormatter::OutputConnection(formatter, connection, current);
}
