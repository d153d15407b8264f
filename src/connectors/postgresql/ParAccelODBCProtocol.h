#pragma once
// The ODBC protocol of ParAccel connections: one of the two ParAccel drivers (the one for servers
// before 4.0 or the one from 4.0), its connect string, sessions in UTF-8 character mode, and one
// reconnection with the driver that suits the server when the driver in use does not. Also the
// registry's callbacks of the ParAccel class.

#include "platform/zyndata/DataConnectionDiagnostics.h"
#include "platform/zyndata/DriverBitness.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <functional>
#include <set>
#include <utility>
#include <vector>

class ParAccelODBCProtocol : public SQLODBCProtocol {
public:
    explicit ParAccelODBCProtocol(const ConnectionAttributes& attrs);
    ~ParAccelODBCProtocol() override;

    // A connected protocol whose driver suits the server's version, reconnecting once with the suitable
    // driver; null when neither attempt gave one (the data layer reports that as a connect failure).
    static ProtocolRef NewProtocol(const ConnectionAttributes& attrs);
    // The same over another way of making the protocol (tests).
    using Constructor = std::function<ProtocolRef(const ConnectionAttributes& attrs)>;
    static ProtocolRef NewProtocolWith(const ConnectionAttributes& attrs, const Constructor& construct);

protected:
    // The base's session start, then UTF-8 character mode (a failure is only logged).
    void InitSession() override;
};

// Driver, database, host, port, user and password, then the user's extras; the map keeps only the
// attributes the builder reads, each of them present.
void BuildParAccelConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts);
// The driver between braces and its bitness: 32-bit drivers only where they can run, and then only when
// preferred or when no 64-bit driver matches.
std::pair<TString, DriverBitness> LocateParAccelDriver(const TString& preferred);
// The first installed name (ascending) that is one of the two ParAccel drivers, ignoring case, and the
// preferred one when a preference is given; between braces, spelled as installed. Empty when none.
TString MatchParAccelDriver(const std::set<TString>& installed, const TString& preferred);

// Registry callbacks of the ParAccel class.
void NormalizeParAccelAttributes(ConnectionAttributes& attrs);
DriverBitness GetParAccelDriverBitness(const ConnectionAttributes& attrs);
DataConnectionDiagnostics::DriverSet EnumerateParAccelDrivers(ConnectionAttributes attrs);
