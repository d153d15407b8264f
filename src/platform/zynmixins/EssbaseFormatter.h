#pragma once
// The document callbacks of Essbase connections: the connection element and the properties.

#include "platform/zyndata/XMLOutputContext.h"

class ConnectionPropertyFormatter;
class DataConnection;
class DataConnectionFormatter;

class EssbaseFormatter {
public:
    static void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                 const XMLOutputContext& context);
    static void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
};
