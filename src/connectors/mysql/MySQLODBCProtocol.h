#pragma once
// The ODBC protocol of MySQL connections: the MySQL connect string over the best installed MySQL ODBC
// driver, and protocol creation that retries without a driver the server has just rejected. The
// rejected driver versions are remembered per server until a connection to it succeeds.

#include "connectors/mysql/MySQLBaseODBCProtocol.h"
#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/DataConnectionDiagnostics.h"
#include "platform/zyndata/DriverBitness.h"

#include <vector>

class MySQLODBCProtocol : public MySQLBaseODBCProtocol {
public:
    explicit MySQLODBCProtocol(const ConnectionAttributes& attrs);

    static void BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                   TPath* sslCertPath);
    // Up to MySQLConstants::sProtocolInitAttempts connects; after a rejected driver the next one
    // leaves it out. The last attempt's failure is rethrown.
    static ProtocolRef NewProtocol(const ConnectionAttributes& attrs);

    // The driver versions a server rejected, process-wide.
    static void AddToIncompatibleDriversMap(const TString& server, const VersionNumber& version);
    static std::vector<VersionNumber> GetIncompatibleDrivers(const TString& server);
    static void RemoveFromIncompatibleDriversMap(const TString& server);

    // Registry callbacks of the MySQL class.
    static void NormalizeConnectionInfo(ConnectionAttributes& attrs);
    static DriverBitness GetDriverBitness(const ConnectionAttributes& attrs);
    static DataConnectionDiagnostics::DriverSet EnumerateDrivers(ConnectionAttributes attrs);
};
