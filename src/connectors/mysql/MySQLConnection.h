#pragma once
// The data layer's connection to a MySQL server: the family's connection under the MySQL class, the
// dialect by driver after connecting, and the registry's dialect functions and driver look-up.

#include "connectors/mysql/MySQLBaseConnection.h"

class MySQLConnection : public MySQLBaseConnection {
public:
    explicit MySQLConnection(const ConnectionAttributes& attrs);
    MySQLConnection(const MySQLConnection& other) = default;

    RefCntPtr<DataConnection> CloneImpl() const override;

    // 4.0 up to and with 4.1 itself, the 4.1 dialect above.
    static const BaseDialect* DialectForServerVersion(const VersionNumber& serverVersion);
    // The Unicode-driver dialect for a 5.1 or later driver on a server above 4.1.
    static const BaseDialect* SelectDialect(const ConnectionAttributes& attrs,
                                            const VersionNumber& serverVersion,
                                            const VersionNumber* driverVersion);
    static std::pair<TString, DriverBitness> LocateDriver(VersionNumber& version,
                                                          const std::vector<VersionNumber>& excluded,
                                                          const ConnectionAttributes& attrs);
    // A server's refusal of the driver: a retry with another driver may connect.
    static bool IsIncompatibleDriverMessage(const TString& text);

protected:
    ProtocolRef ConnectImpl(bool reconnect) override;
};
