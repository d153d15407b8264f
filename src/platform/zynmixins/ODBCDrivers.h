#pragma once
// The installed ODBC drivers, read from odbcinst.ini (ODBCSYSINI/ODBCINSTINI decide which file), and
// their versions without a connection. Bitness 1 is this program's 64-bit build; 32-bit drivers
// (bitness 0) exist only through the test seam ZYN_TEST_OTHER_BITNESS_ODBCINST=<odbcinst.ini file>.

#include "platform/zyncore/TString.h"
#include "platform/zyncore/VersionNumber.h"

#include <optional>
#include <set>

class ODBCDrivers {
public:
    static constexpr int kBitness32 = 0;
    static constexpr int kBitness64 = 1;

    // Driver names in ascending order; empty for bitness 0 without the seam.
    static std::set<TString> EnumerateDrivers(int bitness);
    // The key DriverVersion of the driver's section, else defaultVersion. False when name (braces
    // allowed) is not installed for that bitness; version is then left alone.
    static bool GetDriverVersion(const TString& name, VersionNumber& version,
                                 const VersionNumber& defaultVersion, int bitness);
    // The DriverVersion key of an installed 64-bit driver, when present.
    static std::optional<TString> GetDriverVersionKey(const TString& name);
    // The file of the other-bitness seam, empty when unset.
    static TString OtherBitnessOdbcinst();
    // "{name}" and "name" alike give name.
    static TString StripBraces(const TString& name);
};
