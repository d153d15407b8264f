/*
 * Forwards both callbacks to CubeConnectionFormatter, so Essbase connections are written by the
 * same code as Analysis Services ones, apart from the type label, string identifier 62.
 */
#include "platform/zynmixins/EssbaseFormatter.h"

#include "platform/zynmixins/CubeConnectionFormatter.h"

void EssbaseFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                        const XMLOutputContext&) {
    CubeConnectionFormatter::OutputConnection(formatter, connection);
}

void EssbaseFormatter::FormatProperties(ConnectionPropertyFormatter& formatter,
                                        const DataConnection& connection) {
    CubeConnectionFormatter::FormatProperties(formatter, connection, 62);
}
