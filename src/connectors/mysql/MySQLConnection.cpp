/*
 * Connects to a MySQL server through the family's base class and then picks the SQL dialect. A
 * live connection chooses by driver version alone, once the base has connected; the static
 * functions choose from the versions passed to them, and there the server version counts too. The
 * message check tells the protocol's retry loop whether another driver is worth trying.
 */
#include "connectors/mysql/MySQLConnection.h"

#include "connectors/mysql/MySQLLeafDialects.h"
#include "platform/zyndata/Constants.h"

MySQLConnection::MySQLConnection(const ConnectionAttributes& attrs)
    : MySQLBaseConnection(attrs, TString(MySQLConstants::valueClassAttr)) {
    SetConnectionAttribute(TString(DataConnection::attrClass), TString(MySQLConstants::valueClassAttr));
}

RefCntPtr<DataConnection> MySQLConnection::CloneImpl() const {
    return MakeRefCnt<MySQLConnection>(*this);
}

ProtocolRef MySQLConnection::ConnectImpl(bool reconnect) {
    // The base connects first, so that the version read below is that of the driver in use.
    ProtocolRef protocol = MySQLBaseConnection::ConnectImpl(reconnect);
    // By the driver alone: the 4.0 dialect is reached only through the registry's dialect functions.
    if (GetDriverVersion().compare(MySQLConstants::sDriverVersionFamily_5_1) >= 0)
        SetDialect(MySQL41UnicodeDriverDialect::Singleton());
    else
        SetDialect(MySQL41Dialect::Singleton());
    LogConnected(u"MySQL");
    return protocol;
}

const BaseDialect* MySQLConnection::DialectForServerVersion(const VersionNumber& serverVersion) {
    if (serverVersion.compare(MySQLConstants::sVersion41) <= 0)
        return MySQL4Dialect::Singleton();
    return MySQL41Dialect::Singleton();
}

const BaseDialect* MySQLConnection::SelectDialect(const ConnectionAttributes&,
                                                  const VersionNumber& serverVersion,
                                                  const VersionNumber* driverVersion) {
    // Both conditions are needed: a 5.1 driver on a server at 4.1 still gets the 4.0 dialect, and
    // a null driver version leaves the server version to decide.
    if (driverVersion && driverVersion->compare(MySQLConstants::sDriverVersionFamily_5_1) >= 0 &&
        serverVersion.compare(MySQLConstants::sVersion41) > 0)
        return MySQL41UnicodeDriverDialect::Singleton();
    return DialectForServerVersion(serverVersion);
}

std::pair<TString, DriverBitness> MySQLConnection::LocateDriver(VersionNumber& version,
                                                                const std::vector<VersionNumber>& excluded,
                                                                const ConnectionAttributes& attrs) {
    return MySQLBaseConnection::LocateDriver(version, excluded, attrs);
}

bool MySQLConnection::IsIncompatibleDriverMessage(const TString& text) {
    // A case-sensitive match anywhere in the text is enough, so a message may stand inside a
    // longer, joined driver error.
    for (const char16_t* message :
         {u"Driver does not support server versions under",
          u"Connection using old (pre-4.1.1) authentication protocol refused", u"Protocol mismatch"})
        if (text.contains(message, TString::CaseSensitive))
            return true;
    return false;
}
