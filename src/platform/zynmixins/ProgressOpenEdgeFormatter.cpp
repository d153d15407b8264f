/*
 * Hands the describing values of a connection to a formatter, one property per call; the database
 * is the connection's catalogue name, while port and user are looked up as attributes.
 */
#include "platform/zynmixins/ProgressOpenEdgeFormatter.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/ConnectionPropertyFormatter.h"
#include "platform/zyndata/DataConnection.h"

void ProgressOpenEdgeFormatter::FormatProperties(ConnectionPropertyFormatter& formatter,
                                                 const DataConnection& connection) {
    // Values are passed on without a test for empty ones.
    formatter.AddProperty(3284, 75);
    formatter.AddProperty(3281, connection.GetServerName());
    formatter.AddProperty(kStrPortLabel,
                          connection.GetConnectionAttribute(TString(DataConnection::attrPort)));
    formatter.AddProperty(3272, connection.GetCatalogName());
    formatter.AddProperty(3288, connection.GetConnectionAttribute(TString(DataConnection::attrUsername)));
}
