/*
 * Supplies default behaviour for connection classes: applying validated attributes, describing a
 * connection, writing it to a document and preparing it for comparison. Output and comparison both
 * pass through RemoveSecureInfo, though output skips it when the formatter includes secure
 * information.
 */
#include "platform/zyndata/DataClassFormatter.h"

#include "platform/zyndata/ConnectionPropertyFormatter.h"
#include "platform/zyndata/DataConnectionFormatter.h"
#include "platform/zyndata/DataSourceParser.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/SQLConnection.h"

RefCntPtr<DataSource> DataClassFormatter::ValidateConnectionImpl(WorkbookEditor&, ConnectionAttributes& attrs,
                                                                 RefCntPtr<DataSource> dataSource,
                                                                 ValidatingConnector::Authenticator&) {
    // The root connection must exist, as it is used without a test. It takes the attributes before
    // the refresh, because Refresh receives only the data source and not attrs.
    dataSource->GetMutableRootConnection()->UpdateConnectionInfo(attrs);
    return DataSourceParser::Refresh(nullptr, dataSource, nullptr, false, TString(), 0);
}

ValidatingConnector::ExtractAction
DataClassFormatter::ValidateExtractFile(WorkbookEditor&, ConnectionAttributes&, RefCntPtr<DataSource>,
                                        ValidatingConnector::Authenticator&, RefCntPtr<DataConnection>) {
    return ValidatingConnector::ExtractAction::Refresh;
}

void DataClassFormatter::FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection) {
    formatter.AddProperty(3281, connection.GetServerName());
    formatter.AddProperty(3282, connection.GetServerVersionString());
    formatter.AddProperty(3272, connection.GetCatalogName());
    formatter.AddProperty(3283, ConnectionPropertyFormatter::FormatRelationProperty(connection));
    formatter.AddProperty(3288, connection.GetConnectionAttribute(TString(DataConnection::attrUsername)));
}

TString DataClassFormatter::FormatTableName(const QualifiedName& table, const ConnectionAttributes&) {
    // Parts such as sales and orders give sales.orders; no quoting is added.
    return JoinString(table.GetParts(), u".");
}

// Appends to files without clearing it, so a caller can gather the files of several connections in
// one vector.
void DataClassFormatter::GetConnectionFiles(const DataConnection& connection, std::vector<TString>& files) {
    const TString file = connection.GetConnectionAttribute(TString(DataConnection::attrFilename));
    if (!file.isEmpty())
        files.push_back(file);
}

void DataClassFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                          const XMLOutputContext&) {
    // This is a copy, so removing secrets for the document leaves the live connection able to
    // connect with them.
    ConnectionAttributes attrs = connection.GetConnectionInfo();
    if (!formatter.GetIncludeSecureInfo())
        RemoveSecureInfo(attrs);
    if (const auto* sql = dynamic_cast<const SQLConnection*>(&connection))
        formatter.OutputSQLConnection(attrs, *sql);
    else
        formatter.OutputMDXConnection(attrs, connection);
}

void DataClassFormatter::ResolveConnection(DOMElement& connection) {
    DataSourceParser::ResolveFile(connection, DataConnection::attrFilename, false);
    DataSourceParser::ResolveDirectory(connection, DataConnection::attrDirectory, false);
}

// Two connections that differ only in their password end up with equal attributes.
void DataClassFormatter::NormaliseConnection(const DOMElement&, ConnectionAttributes& attrs) {
    RemoveSecureInfo(attrs);
}

// Works in place, so callers that still need the secrets must pass a copy.
void DataClassFormatter::RemoveSecureInfo(ConnectionAttributes& attrs) {
    attrs.erase(TString(DataConnection::attrPassword));
    // The iterator advances in one place per pass: erase returns the next entry, and the continue
    // skips the increment, which would otherwise step over an entry. A secret key is erased before
    // its value is looked at, so only the remaining entries can be sanitized.
    for (auto it = attrs.begin(); it != attrs.end();) {
        if (Protocol::IsSecretKey(it->first)) {
            it = attrs.erase(it);
            continue;
        }
        // Connect-string fragments (the ODBC extras) can carry a password of their own.
        if (it->first.contains(u"connect-string", TString::CaseInsensitive) && it->second.contains(u"="))
            it->second = Protocol::SanitizeConnectString(it->second);
        ++it;
    }
}
