/*
 * Supplies the shared MySQL protocol code with two Aurora callbacks, the connect-string builder
 * and the driver search.
 */
#include "connectors/mysql/AuroraODBCProtocol.h"

#include "connectors/mysql/AuroraConnection.h"

AuroraODBCProtocol::AuroraODBCProtocol(const ConnectionAttributes& attrs)
    : MySQLBaseODBCProtocol(attrs, &AuroraODBCProtocol::BuildConnectString) {}

void AuroraODBCProtocol::BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                            TPath* sslCertPath) {
    // The driver is chosen before the parts are built, since the choice is an argument of the
    // call.
    BuildConnectStringParts(attrs, parts, sslCertPath, ChooseDriver(attrs, &AuroraConnection::LocateDriver));
}

void AuroraODBCProtocol::NormalizeConnectionInfo(ConnectionAttributes& attrs) {
    // Uses the same builder as the constructor, so both follow one set of rules.
    NormalizeWith(attrs, &AuroraODBCProtocol::BuildConnectString);
}

DriverBitness AuroraODBCProtocol::GetDriverBitness(const ConnectionAttributes& attrs) {
    return LocatedBitness(attrs, &AuroraConnection::LocateDriver);
}

DataConnectionDiagnostics::DriverSet AuroraODBCProtocol::EnumerateDrivers(ConnectionAttributes) {
    // The attributes are ignored, so they cannot narrow the set.
    return KnownDrivers(false);
}
