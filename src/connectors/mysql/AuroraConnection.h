#pragma once
// The data layer's connection to an Aurora cluster: the family's connection under the Aurora class,
// with the Aurora dialect once connected.

#include "connectors/mysql/MySQLBaseConnection.h"

class AuroraConnection : public MySQLBaseConnection {
public:
    explicit AuroraConnection(const ConnectionAttributes& attrs);
    AuroraConnection(const AuroraConnection& other) = default;

    RefCntPtr<DataConnection> CloneImpl() const override;

    // Any driver from 5.1 on.
    static std::pair<TString, DriverBitness> LocateDriver(VersionNumber& version,
                                                          const ConnectionAttributes& attrs);

protected:
    ProtocolRef ConnectImpl(bool reconnect) override;
};
