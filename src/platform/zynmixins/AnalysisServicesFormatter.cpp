/*
 * Forwards both document callbacks to CubeConnectionFormatter, leaving the XML context unused;
 * what this code adds is 59, the string identifier passed on as the label of the connection type.
 */
#include "platform/zynmixins/AnalysisServicesFormatter.h"

#include "platform/zynmixins/CubeConnectionFormatter.h"

void AnalysisServicesFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                                 const DataConnection& connection, const XMLOutputContext&) {
    CubeConnectionFormatter::OutputConnection(formatter, connection);
}

void AnalysisServicesFormatter::FormatProperties(ConnectionPropertyFormatter& formatter,
                                                 const DataConnection& connection) {
    CubeConnectionFormatter::FormatProperties(formatter, connection, 59);
}
