#pragma once
// The ODBC protocol of PostgreSQL connections: chooses the installed psqlODBC driver (Unicode or ANSI,
// by the driver's build), writes the connect string with the driver options the data layer needs and
// starts every session in UTC. Also the registry's callbacks of the PostgreSQL class.

#include "platform/zyndata/DataConnectionDiagnostics.h"
#include "platform/zyndata/DriverBitness.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <set>
#include <utility>
#include <vector>

class PostgreSQLODBCProtocol : public SQLODBCProtocol {
public:
    explicit PostgreSQLODBCProtocol(const ConnectionAttributes& attrs);
    ~PostgreSQLODBCProtocol() override;

    // The base's session start, then "SET TIMEZONE TO 'UTC'" and the protocol's capabilities.
    void InitSession() override;
};

// The connect-string parts: driver, database, server, user, password, port, the driver options, the
// user's SSL mode, then the user's extras. The map is left as a connection leaves it: attributes the
// builder reads exist (empty when they were absent) and every other attribute is erased.
void FormatPostgreSQLConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts);
// The driver and its bitness: 32-bit drivers only where they can run, and then only when preferred or
// when no 64-bit driver matches. An empty name when nothing matches.
std::pair<TString, DriverBitness> LocatePostgreSQLDriver(const TString& requested);
// The first installed name (in ascending order) that begins with the requested text; an empty request
// asks for the ANSI or the Unicode driver by the data-connection option.
TString MatchPostgreSQLDriver(const std::set<TString>& installed, const TString& requested);

// Registry callbacks of the PostgreSQL class.
void PostgreSQLProtocolNormalizeAttributes(ConnectionAttributes& attrs);
DriverBitness GetPostgreSQLDriverBitness(const ConnectionAttributes& attrs);
DataConnectionDiagnostics::DriverSet EnumeratePostgreSQLDrivers(ConnectionAttributes attrs);
