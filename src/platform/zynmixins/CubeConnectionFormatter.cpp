/*
 * Writes the connection element and the property list for cube connections, on behalf of the
 * Analysis Services and Essbase formatters.
 */
#include "platform/zynmixins/CubeConnectionFormatter.h"

#include "platform/zyndata/ConnectionPropertyFormatter.h"
#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataConnectionFormatter.h"

void CubeConnectionFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                               const DataConnection& connection) {
    // A local copy, so removing the secure attributes leaves the connection itself unchanged.
    ConnectionAttributes attrs = connection.GetConnectionInfo();
    if (!formatter.GetIncludeSecureInfo())
        DataClassFormatter::RemoveSecureInfo(attrs);
    formatter.OutputMDXConnection(attrs, connection);
}

// The numbers are string identifiers of the property labels. The two callers differ only in
// typeLabel, 59 or 62, so a change here affects both kinds of connection.
void CubeConnectionFormatter::FormatProperties(ConnectionPropertyFormatter& formatter,
                                               const DataConnection& connection, StringId typeLabel) {
    formatter.AddProperty(3284, typeLabel);
    formatter.AddProperty(3281, connection.GetServerName());
    formatter.AddProperty(3282, connection.GetServerVersionString());
    formatter.AddProperty(3272, connection.GetCatalogName());
    formatter.AddProperty(3271, ConnectionPropertyFormatter::FormatRelationProperty(connection));
}
