#pragma once
// The properties of Progress OpenEdge connections: type, server, port, database and user.

class ConnectionPropertyFormatter;
class DataConnection;

class ProgressOpenEdgeFormatter {
public:
    static void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
};
