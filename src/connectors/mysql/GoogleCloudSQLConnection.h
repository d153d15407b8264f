#pragma once
// The data layer's connection to a Google Cloud SQL instance: the family's connection under the Cloud
// SQL class, with the Cloud SQL dialect once connected.

#include "connectors/mysql/MySQLBaseConnection.h"

class GoogleCloudSQLConnection : public MySQLBaseConnection {
public:
    explicit GoogleCloudSQLConnection(const ConnectionAttributes& attrs);
    GoogleCloudSQLConnection(const GoogleCloudSQLConnection& other) = default;

    RefCntPtr<DataConnection> CloneImpl() const override;

    // Any driver from 5.1 on.
    static std::pair<TString, DriverBitness> LocateDriver(VersionNumber& version,
                                                          const ConnectionAttributes& attrs);

protected:
    ProtocolRef ConnectImpl(bool reconnect) override;
};
