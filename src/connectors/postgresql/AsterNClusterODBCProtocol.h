#pragma once
// The ODBC protocol of Aster nCluster connections: the installed Aster driver of the highest driver
// family, the options the oldest family needs, the default port, and one reconnection with the next
// driver when the server rejects the driver as a version mismatch. Also the registry's callbacks of
// the Aster nCluster class.

#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/DataConnectionDiagnostics.h"
#include "platform/zyndata/DriverBitness.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <functional>
#include <utility>
#include <vector>

class AsterNClusterODBCProtocol : public SQLODBCProtocol {
public:
    // The attribute of a driver version to leave out when choosing the driver.
    static constexpr std::u16string_view attrIncompatibleDriverVersion = u"incompatible-driver-version";

    explicit AsterNClusterODBCProtocol(const ConnectionAttributes& attrs);
    ~AsterNClusterODBCProtocol() override;

    // A connected protocol, retrying once without the driver version the server rejected; null after
    // two mismatches (the data layer reports that as a connect failure).
    static ProtocolRef NewProtocol(const ConnectionAttributes& attrs);
    using Constructor = std::function<ProtocolRef(const ConnectionAttributes& attrs)>;
    static ProtocolRef NewProtocolWith(const ConnectionAttributes& attrs, const Constructor& construct);
};

// The driver between braces, its bitness, and its family's version in `driverVersion`: the highest
// family installed other than `excluded` (the first of a family in ascending order), 32-bit drivers only
// where they can run, and then only when preferred or when no 64-bit driver is found.
std::pair<TString, DriverBitness> LocateAsterNClusterDriver(VersionNumber& driverVersion,
                                                            const VersionNumber& excluded);
// Whether a connect failure's text is the server rejecting the driver.
bool IsAsterNClusterDriverMismatch(const TString& text);
// The character set the oldest driver family must be told; empty for the others.
TString AsterNClusterCharsetForDriver(const VersionNumber& driverVersion);
void BuildAsterNClusterODBCConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts);

// Registry callbacks of the Aster nCluster class.
void NormalizeAsterNClusterAttributes(ConnectionAttributes& attrs);
DriverBitness GetAsterNClusterDriverBitness(const ConnectionAttributes& attrs);
DataConnectionDiagnostics::DriverSet EnumerateAsterNClusterDrivers(ConnectionAttributes attrs);
