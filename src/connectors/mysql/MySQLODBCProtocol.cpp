/*
 * Creates ODBC protocols for MySQL and, when a server refuses a driver, tries again with another
 * one. The link between attempts is a process-wide map of rejected driver versions by server: a
 * failed attempt adds to it, and the driver look-up used for the connect string leaves those
 * versions out. A successful connection clears the server's entry. The map is locked for each
 * single access, not while a connection is being made.
 */
#include "connectors/mysql/MySQLODBCProtocol.h"

#include "connectors/mysql/MySQLConnection.h"
#include "platform/zyncore/AutoSynchronize.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraCS.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"

#include <unordered_map>

namespace {

constexpr const char16_t* kNewProtocol = u"MySQLODBCProtocol::NewProtocol";

// Server -> driver versions it rejected, until a connection to it succeeds. Made at start-up.
struct IncompatibleDrivers {
    VeltaraCS* lock = VeltaraCS::MakeGlobal();
    std::unordered_map<TString, std::vector<VersionNumber>> servers;
};

IncompatibleDrivers& Incompatible() {
    static IncompatibleDrivers drivers;
    return drivers;
}

// The reference exists for its initialiser, which builds the map and its lock during static
// initialisation instead of on the first connection.
[[maybe_unused]] const IncompatibleDrivers& sIncompatibleAtStartUp = Incompatible();

// The MySQL driver without those the attributes' server rejected.
std::pair<TString, DriverBitness> LocateWithoutRejected(VersionNumber& version,
                                                        const ConnectionAttributes& attrs) {
    const TString server = LookupString(attrs, TString(DataConnection::attrServer));
    return MySQLConnection::LocateDriver(version, MySQLODBCProtocol::GetIncompatibleDrivers(server), attrs);
}

} // namespace

MySQLODBCProtocol::MySQLODBCProtocol(const ConnectionAttributes& attrs)
    : MySQLBaseODBCProtocol(attrs, &MySQLODBCProtocol::BuildConnectString) {}

void MySQLODBCProtocol::BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                           TPath* sslCertPath) {
    BuildConnectStringParts(attrs, parts, sslCertPath, ChooseDriver(attrs, &LocateWithoutRejected));
}

ProtocolRef MySQLODBCProtocol::NewProtocol(const ConnectionAttributes& attrs) {
    const ConnectionAttributes copy = attrs;
    const TString server = LookupString(copy, TString(DataConnection::attrServer));
    const int attempts = MySQLConstants::sProtocolInitAttempts;
    // With 3 attempts, counters 0, 1 and 2 leave 3, 2 and 1 remaining. At 1 the handler rethrows,
    // so the caller gets the driver's own error instead of an empty protocol.
    for (int counter = 0;; ++counter) {
        if (counter >= attempts) {
            LogMessage(3, TString(kNewProtocol) + u": Exhausted " + TString::number(counter + 1) +
                              u" attempts in trying to establish a connection to " + server +
                              u". Giving up.");
            return {};
        }
        const int remaining = attempts - counter;
        if (counter != 0)
            LogMessage(3, TString(kNewProtocol) + u": Connection attempt failed, " +
                              TString::number(remaining) + u" retries remaining");
        try {
            ProtocolRef protocol = MakeRefCnt<MySQLODBCProtocol>(copy);
            RemoveFromIncompatibleDriversMap(server);
            return protocol;
        } catch (const DataSourceException& e) {
            // Another driver can help only if this one was refused. Other connection failures go
            // to the caller at once, without using up attempts.
            if (e.GetType() != DataSourceExceptionType::UnableToConnect || remaining <= 1 ||
                !MySQLConnection::IsIncompatibleDriverMessage(e.GetConcatenatedMessages()))
                throw;
            // The next attempt's connect string takes the next best driver.
            VersionNumber version;
            // The attempt's driver isn't reported back, so the same look-up is repeated to find
            // it. This has to come before the version is added to the map; afterwards the look-up
            // would pass over the refused driver and a different one would be excluded.
            const TString driver = LocateWithoutRejected(version, copy).first;
            LogMessage(3, TString(kNewProtocol) + u": Trying to connect again by excluding driver [" +
                              version.GetAsString() + u"] - " + driver);
            AddToIncompatibleDriversMap(server, version);
        }
    }
}

void MySQLODBCProtocol::AddToIncompatibleDriversMap(const TString& server, const VersionNumber& version) {
    IncompatibleDrivers& drivers = Incompatible();
    AutoSynchronize lock(*drivers.lock, 17, u"MySQLODBCProtocol", u"AddToIncompatibleDriversMap");
    // The first rejection for a server creates its list.
    drivers.servers[server].push_back(version);
}

std::vector<VersionNumber> MySQLODBCProtocol::GetIncompatibleDrivers(const TString& server) {
    IncompatibleDrivers& drivers = Incompatible();
    AutoSynchronize lock(*drivers.lock, 17, u"MySQLODBCProtocol", u"GetIncompatibleDrivers");
    const auto it = drivers.servers.find(server);
    // Returns a copy, so the caller can use the list after the lock is released. A server without
    // rejections gets an empty list and no map entry.
    return it == drivers.servers.end() ? std::vector<VersionNumber>() : it->second;
}

void MySQLODBCProtocol::RemoveFromIncompatibleDriversMap(const TString& server) {
    IncompatibleDrivers& drivers = Incompatible();
    AutoSynchronize lock(*drivers.lock, 17, u"MySQLODBCProtocol", u"RemoveFromIncompatibleDriversMap");
    // Drops the server's whole list, so its next connection considers every driver again. Does
    // nothing if there is no entry.
    drivers.servers.erase(server);
}

void MySQLODBCProtocol::NormalizeConnectionInfo(ConnectionAttributes& attrs) {
    NormalizeWith(attrs, &MySQLODBCProtocol::BuildConnectString);
}

DriverBitness MySQLODBCProtocol::GetDriverBitness(const ConnectionAttributes& attrs) {
    // Uses the same look-up as the connect string, so the drivers this server rejected are left
    // out here too.
    return LocatedBitness(attrs, &LocateWithoutRejected);
}

DataConnectionDiagnostics::DriverSet MySQLODBCProtocol::EnumerateDrivers(ConnectionAttributes) {
    return KnownDrivers(true);
}
