#pragma once
// Decides once per process which installed ODBC driver the Redshift connector uses: an Amazon Redshift
// driver when one is installed, otherwise a PostgreSQL driver; in which bitness it runs; and whether
// PostgreSQL drivers are recent enough. The search goes through a locator, so tests can stand in for
// the installed drivers.

#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/DriverBitness.h"

#include <set>
#include <utility>

class RedShiftDriverResolver {
public:
    struct DriverInformation {
        TString name;
        bool postgreSQL = false;
        bool amazon = false;
        DriverBitness bitness = DB_64BIT;
    };

    class DriverLocatorInterface {
    public:
        virtual ~DriverLocatorInterface() = default;
        // The chosen driver of the own bitness list (which may answer with a preferred 32-bit driver)
        // or of the other bitness list; empty when none is installed.
        virtual TString LocateDriver(bool ownBitness) const = 0;
        // The same with the list the answer came from; unless told otherwise, the own search answers
        // from the own list and the other search from the other one.
        virtual std::pair<TString, DriverBitness> LocateDriverAndBitness(bool ownBitness) const {
            return {LocateDriver(ownBitness), ownBitness ? DB_64BIT : DB_32BIT};
        }
    };

    // The locator over the installed ODBC drivers.
    class DriverLocator : public DriverLocatorInterface {
    public:
        TString LocateDriver(bool ownBitness) const override;
        // The own search answers from the 32-bit list when a 32-bit driver is preferred or is the only
        // one installed: that driver then runs as a 32-bit driver.
        std::pair<TString, DriverBitness> LocateDriverAndBitness(bool ownBitness) const override;
    };

    // Loads the process-wide record once; later calls change nothing. A search that throws leaves it
    // unloaded, so the next caller searches again.
    static void LoadDriverInformation(const DriverLocatorInterface& locator);
    static DriverInformation GetDriverInformation(const DriverLocatorInterface& locator);
    static DriverInformation GetDriverInformation();

    static bool IsAmazonDriver();
    static bool IsPostgreSQLDriver();
    static DriverBitness GetDriverBitness();
    // The protocol registry's bitness callback: the attributes are not read.
    static DriverBitness GetDriverBitness(const ConnectionAttributes& attrs);

    // Whether the name is exactly one of the Amazon (or PostgreSQL) driver names.
    static bool IsAmazonDriverName(const TString& name);
    static bool IsPostgreSQLDriverName(const TString& name);
    // The first Amazon name installed, else the first PostgreSQL name, else empty.
    static TString ChooseDriver(const std::set<TString>& installed);
    // The same as a driver matcher (the request is not used).
    static TString ChooseDriver(const std::set<TString>& installed, const TString& requested);
    // Amazon drivers always; PostgreSQL drivers from the minimum version (first three parts); no other.
    static bool IsDriverVersionSupported(const TString& driverName, const VersionNumber& driverVersion);

    // Forgets the record, so the next caller searches again (tests).
    static void ResetForTests();
};
