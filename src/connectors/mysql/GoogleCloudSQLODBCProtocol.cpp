/*
 * Supplies the shared MySQL protocol code with two Cloud SQL callbacks, the connect-string builder
 * and the driver search.
 */
#include "connectors/mysql/GoogleCloudSQLODBCProtocol.h"

#include "connectors/mysql/GoogleCloudSQLConnection.h"

GoogleCloudSQLODBCProtocol::GoogleCloudSQLODBCProtocol(const ConnectionAttributes& attrs)
    : MySQLBaseODBCProtocol(attrs, &GoogleCloudSQLODBCProtocol::BuildConnectString) {}

void GoogleCloudSQLODBCProtocol::BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                                    TPath* sslCertPath) {
    // The search passed here is also the one GetDriverBitness uses; change both together, or the
    // reported bitness may belong to another driver than the one in the connect string.
    BuildConnectStringParts(attrs, parts, sslCertPath,
                            ChooseDriver(attrs, &GoogleCloudSQLConnection::LocateDriver));
}

void GoogleCloudSQLODBCProtocol::NormalizeConnectionInfo(ConnectionAttributes& attrs) {
    // Normalising runs the builder the constructor registers, so a change to BuildConnectString
    // affects both.
    NormalizeWith(attrs, &GoogleCloudSQLODBCProtocol::BuildConnectString);
}

DriverBitness GoogleCloudSQLODBCProtocol::GetDriverBitness(const ConnectionAttributes& attrs) {
    return LocatedBitness(attrs, &GoogleCloudSQLConnection::LocateDriver);
}

DataConnectionDiagnostics::DriverSet GoogleCloudSQLODBCProtocol::EnumerateDrivers(ConnectionAttributes) {
    return KnownDrivers(false);
}
