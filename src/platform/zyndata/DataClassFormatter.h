#pragma once
// The platform's default callbacks of a connection class: the validation a refresh runs before it
// connects, the decision about a class's extract file, and the document callbacks of classes that have
// none of their own (properties, table names, connection element, files, resolver, normaliser).

#include "platform/zyncore/DOMElement.h"
#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/DataSource.h"
#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zyndata/XMLOutputContext.h"

#include <vector>

class ConnectionPropertyFormatter;
class DataConnectionFormatter;

class DataClassFormatter {
public:
    // The attributes (as the validator chain left them) become the root connection's, and the data
    // source is rebuilt from it (DataSourceParser::Refresh), so the next connect uses them. Nothing is
    // asked of the authenticator.
    static RefCntPtr<DataSource> ValidateConnectionImpl(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                                        RefCntPtr<DataSource> dataSource,
                                                        ValidatingConnector::Authenticator& authenticator);
    // A database class's extract is refreshed from its connection: the answer is always Refresh.
    static ValidatingConnector::ExtractAction
    ValidateExtractFile(WorkbookEditor& editor, ConnectionAttributes& attrs, RefCntPtr<DataSource> dataSource,
                        ValidatingConnector::Authenticator& authenticator,
                        RefCntPtr<DataConnection> connection);

    // Server, version, database, relation and user name.
    static void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
    // The table's parts joined by ".".
    static TString FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs);
    // The file attribute, when the connection names one.
    static void GetConnectionFiles(const DataConnection& connection, std::vector<TString>& files);
    // The attributes, without secure information unless the formatter includes it (RemoveSecureInfo),
    // as a SQL connection element, or a plain one for a connection without a relation.
    static void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                 const XMLOutputContext& context);
    // The file and folder attributes in generic form (DataSourceParser::ResolveFile, ResolveDirectory).
    static void ResolveConnection(DOMElement& connection);
    // Secure information plays no part in a comparison (RemoveSecureInfo).
    static void NormaliseConnection(const DOMElement& connection, ConnectionAttributes& attrs);

    // Drops the password and every other secret attribute (Protocol::IsSecretKey), and masks the
    // secrets inside connect-string attributes (a name holding "connect-string", such as the ODBC
    // extras) with Protocol::SanitizeConnectString.
    static void RemoveSecureInfo(ConnectionAttributes& attrs);
};
