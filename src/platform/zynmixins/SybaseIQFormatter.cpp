/*
 * Feeds the server, catalog, user name and relation of a connection to the property formatter
 * under numeric identifiers, and passes the connection element on to DataClassFormatter. Both
 * functions are static and keep no state: what they write comes from their arguments and fixed
 * numbers alone.
 */
#include "platform/zynmixins/SybaseIQFormatter.h"

#include "platform/zyndata/ConnectionPropertyFormatter.h"
#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/DataConnectionFormatter.h"

void SybaseIQFormatter::FormatProperties(ConnectionPropertyFormatter& formatter,
                                         const DataConnection& connection) {
    formatter.AddProperty(3284, 77);
    formatter.AddProperty(3281, connection.GetServerName());
    formatter.AddProperty(3272, connection.GetCatalogName());
    formatter.AddProperty(3288, connection.GetConnectionAttribute(TString(DataConnection::attrUsername)));
    formatter.AddProperty(3283, ConnectionPropertyFormatter::FormatRelationProperty(connection));
}

// Adds nothing for this class: the arguments go on unchanged, so a change in DataClassFormatter
// shows here too.
void SybaseIQFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                         const XMLOutputContext& context) {
    DataClassFormatter::OutputConnection(formatter, connection, context);
}
