#pragma once
// The drivers a connector class supports, for the driver diagnostics: one enumerator per class.

#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/Registry.h"

#include <set>

class DataConnectionDiagnostics {
public:
    struct DriverDetails {
        TString name;
        VersionNumber minimumVersion;
        // 2 for ODBC drivers, 1 for the Oracle client.
        int kind = 2;

        // By name, then version, then kind.
        friend bool operator<(const DriverDetails& a, const DriverDetails& b);
        friend bool operator==(const DriverDetails& a, const DriverDetails& b) {
            return a.name == b.name && a.minimumVersion == b.minimumVersion && a.kind == b.kind;
        }
    };
    using DriverSet = std::set<DriverDetails>;
    using DriverEnumerator = DriverSet (*)(ConnectionAttributes attrs);

    static Registry<DriverEnumerator> sDriverEnumerators;

    // The class's enumerator applied to the attributes; empty when the class has none.
    static DriverSet EnumerateSupportedDrivers(const TString& classAttr, const ConnectionAttributes& attrs);
};
