/*
 * Connects through the MySQL family's base class and then puts the Cloud SQL dialect in place. The
 * static driver search is also used by GoogleCloudSQLODBCProtocol.
 */
#include "connectors/mysql/GoogleCloudSQLConnection.h"

#include "connectors/mysql/MySQLLeafDialects.h"
#include "platform/zyndata/Constants.h"

GoogleCloudSQLConnection::GoogleCloudSQLConnection(const ConnectionAttributes& attrs)
    : MySQLBaseConnection(attrs, TString(GoogleCloudSQLConstants::valueClassAttr)) {
    // The class is forced here, so attributes that came from another class still give a Cloud SQL
    // connection.
    SetConnectionAttribute(TString(DataConnection::attrClass),
                           TString(GoogleCloudSQLConstants::valueClassAttr));
}

RefCntPtr<DataConnection> GoogleCloudSQLConnection::CloneImpl() const {
    // Goes through the copy constructor, not the one above that takes attributes.
    return MakeRefCnt<GoogleCloudSQLConnection>(*this);
}

ProtocolRef GoogleCloudSQLConnection::ConnectImpl(bool reconnect) {
    ProtocolRef protocol = MySQLBaseConnection::ConnectImpl(reconnect);
    // Has to follow the base call, or a dialect set there would replace this one.
    SetDialect(GoogleCloudSQLDialect::Singleton());
    LogConnected(u"GoogleCloudSQL");
    return protocol;
}

std::pair<TString, DriverBitness> GoogleCloudSQLConnection::LocateDriver(VersionNumber& version,
                                                                         const ConnectionAttributes& attrs) {
    return LocateDriverFrom51(version, attrs);
}
