#pragma once
// Finds the Greenplum driver once per process: a DataDirect Greenplum driver is preferred to the
// PostgreSQL-family driver and the highest DataDirect version wins; a 32-bit DataDirect driver wins
// over a 64-bit PostgreSQL-family one where 32-bit drivers can run. Drivers installed later are not
// seen until the process restarts.

#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/DriverBitness.h"

#include <set>
#include <utility>

class GreenplumDriverResolver {
public:
    struct DriverInfo {
        VersionNumber version{0, 0, 0};
        TString name;
        bool dataDirect = false;
        DriverBitness bitness = DB_64BIT;
    };

    // How FindDriver sees the installed drivers; tests put their own in its place.
    class DriverFinder {
    public:
        virtual ~DriverFinder() = default;
        // Own bitness: LocateOwnBitnessDriver; otherwise LocateOtherBitnessDriver (both for an empty
        // request).
        virtual std::pair<TString, DriverBitness> LocateDriver(bool ownBitness) const;
        virtual bool GetDriverVersion(const TString& name, VersionNumber& version,
                                      const VersionNumber& defaultVersion, DriverBitness bitness) const;
    };

    // The PostgreSQL driver choice with PickDriver as the matcher.
    static std::pair<TString, DriverBitness> LocateOwnBitnessDriver(const TString& requested);
    // The choice among the other bitness's drivers where they can run, else among the own ones.
    static std::pair<TString, DriverBitness> LocateOtherBitnessDriver(const TString& requested);
    // The DataDirect driver of the highest version in its name (2.0.0 when the name has none), else the
    // first PostgreSQL-family driver; empty when neither is installed. The request is not used.
    static TString PickDriver(const std::set<TString>& installed, const TString& requested);

    // An empty name asks about the resolved driver; any other name is matched against the DataDirect
    // name pattern, ignoring case.
    static bool IsDataDirectDriver(const TString& name);
    // The version the DataDirect pattern captures in the name; `defaultVersion` when it captures none.
    static VersionNumber GetDataDirectDriverVersion(const TString& name, const VersionNumber& defaultVersion);

    // The resolved driver, resolving it on first use.
    static DriverInfo GetDriverInfo();
    // The bitness of the resolved driver; the attributes are not read (the protocol registry's
    // bitness callback).
    static DriverBitness GetDriverBitness(const ConnectionAttributes& attrs);
    // Runs FindDriver once per process; concurrent first callers wait for it, and a search that found
    // nothing is not repeated.
    static void ResolveDriver();
    // The search itself: true when `info` holds a usable driver.
    static bool FindDriver(DriverInfo& info, const DriverFinder& finder);

    // Forgets the resolved driver, so the next caller searches again (tests).
    static void ResetForTests();
};
