/*
 * Connects through the MySQL family's base class and then puts the Aurora dialect in place. The
 * static driver search is also used by AuroraODBCProtocol.
 */
#include "connectors/mysql/AuroraConnection.h"

#include "connectors/mysql/MySQLLeafDialects.h"
#include "platform/zyndata/Constants.h"

AuroraConnection::AuroraConnection(const ConnectionAttributes& attrs)
    : MySQLBaseConnection(attrs, TString(AuroraConstants::valueClassAttr)) {
    // Overrides whatever class the given attributes named.
    SetConnectionAttribute(TString(DataConnection::attrClass), TString(AuroraConstants::valueClassAttr));
}

RefCntPtr<DataConnection> AuroraConnection::CloneImpl() const {
    return MakeRefCnt<AuroraConnection>(*this);
}

ProtocolRef AuroraConnection::ConnectImpl(bool reconnect) {
    ProtocolRef protocol = MySQLBaseConnection::ConnectImpl(reconnect);
    // Set after the base call, so that Aurora's dialect is the one that stands; if connecting
    // throws, neither this nor the log line is reached.
    SetDialect(AuroraDialect::Singleton());
    LogConnected(u"Aurora");
    return protocol;
}

std::pair<TString, DriverBitness> AuroraConnection::LocateDriver(VersionNumber& version,
                                                                 const ConnectionAttributes& attrs) {
    return LocateDriverFrom51(version, attrs);
}
