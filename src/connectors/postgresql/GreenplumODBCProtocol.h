#pragma once
// The ODBC protocol of Greenplum connections: the connect string of the driver family in use (the
// DataDirect Greenplum drivers or the PostgreSQL-family driver), queries that can be cancelled, and
// the registry's callbacks of the Greenplum class.

#include "platform/zyndata/DataConnectionDiagnostics.h"
#include "platform/zyndata/DriverBitness.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <vector>

class GreenplumODBCProtocol : public SQLODBCProtocol {
public:
    // Names the driver the connect string asks for; tests put their own in its place.
    class DriverLocator {
    public:
        virtual ~DriverLocator() = default;
        // The own-bitness driver choice of GreenplumDriverResolver for an empty request.
        virtual TString LocateDriver() const;
    };

    explicit GreenplumODBCProtocol(const ConnectionAttributes& attrs);
    ~GreenplumODBCProtocol() override;

    bool CanCancelQueries() const { return true; }

    static void BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts);
    // Driver, database, server, port, user and password under the keys of the driver family, its
    // options, then the user's extras. An empty port becomes the default port in the map; every
    // attribute the builder does not read is erased, and those it reads exist afterwards.
    static void BuildConnectStringParts(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                        const DriverLocator& locator);
};

// Registry callbacks of the Greenplum class.
void GreenplumProtocolNormalizeAttributes(ConnectionAttributes& attrs);
DataConnectionDiagnostics::DriverSet EnumerateGreenplumDrivers(ConnectionAttributes attrs);
