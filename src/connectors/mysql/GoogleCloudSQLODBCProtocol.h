#pragma once
// The ODBC protocol of Google Cloud SQL connections: the MySQL connect string over the best installed
// MySQL ODBC driver from 5.1 on.

#include "connectors/mysql/MySQLBaseODBCProtocol.h"
#include "platform/zyndata/DataConnectionDiagnostics.h"
#include "platform/zyndata/DriverBitness.h"

class GoogleCloudSQLODBCProtocol : public MySQLBaseODBCProtocol {
public:
    explicit GoogleCloudSQLODBCProtocol(const ConnectionAttributes& attrs);

    static void BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                   TPath* sslCertPath);

    // Registry callbacks of the Google Cloud SQL class.
    static void NormalizeConnectionInfo(ConnectionAttributes& attrs);
    static DriverBitness GetDriverBitness(const ConnectionAttributes& attrs);
    static DataConnectionDiagnostics::DriverSet EnumerateDrivers(ConnectionAttributes attrs);
};
