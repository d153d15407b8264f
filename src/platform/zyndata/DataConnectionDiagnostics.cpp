/*
 * Finds the driver enumerator registered for a connector class and runs it on the connection
 * attributes. The ordering defined here also decides which drivers a DriverSet treats as
 * duplicates: entries sharing a name both stay if version or kind differs.
 */
#include "platform/zyndata/DataConnectionDiagnostics.h"

Registry<DataConnectionDiagnostics::DriverEnumerator> DataConnectionDiagnostics::sDriverEnumerators;

bool operator<(const DataConnectionDiagnostics::DriverDetails& a,
               const DataConnectionDiagnostics::DriverDetails& b) {
    if (a.name != b.name)
        return a.name < b.name;
    if (const int c = a.minimumVersion.compare(b.minimumVersion); c != 0)
        return c < 0;
    return a.kind < b.kind;
}

DataConnectionDiagnostics::DriverSet
DataConnectionDiagnostics::EnumerateSupportedDrivers(const TString& classAttr,
                                                     const ConnectionAttributes& attrs) {
    const DriverEnumerator* enumerator = sDriverEnumerators.Find(classAttr);
    return enumerator && *enumerator ? (*enumerator)(attrs) : DriverSet();
}
