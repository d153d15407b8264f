#pragma once
// The document callbacks of Sybase IQ connections: the properties (type, server, database, user,
// relation) and the connection element without secure information unless asked for.

#include "platform/zyndata/XMLOutputContext.h"

class ConnectionPropertyFormatter;
class DataConnection;
class DataConnectionFormatter;

class SybaseIQFormatter {
public:
    static void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
    static void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                 const XMLOutputContext& context);
};
