#pragma once
// The document callbacks shared by the cube connections of the platform (Analysis Services, Essbase):
// the connection element without secure information unless asked for, and the properties: type,
// server, version, catalog and cube.

#include "platform/zyncore/Codes.h"

class ConnectionPropertyFormatter;
class DataConnection;
class DataConnectionFormatter;

class CubeConnectionFormatter {
public:
    static void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection);
    static void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection,
                                 StringId typeLabel);
};
