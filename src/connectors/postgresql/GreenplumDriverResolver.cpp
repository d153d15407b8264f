/*
 * PickDriver ranks driver names, FindDriver applies that ranking to one bitness and then perhaps
 * the other, and ResolveDriver stores the outcome in a static guarded by a mutex. Readers go
 * through GetDriverInfo, which triggers the search if needed and returns a copy. The search runs
 * with the mutex held, so nothing inside it may ask for the resolved driver, which would lock the
 * same mutex again.
 */
#include "connectors/postgresql/GreenplumDriverResolver.h"

#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "platform/zyncore/QtTextConversion.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zynmixins/ODBCProtocol.h"

#include <QRegExp>
#include <QStringList>
#include <mutex>

namespace {

// The mutex guards both other fields. The flag records that a search was started, not that it
// found a driver.
struct ResolvedDriver {
    std::mutex mutex;
    bool resolved = false;
    GreenplumDriverResolver::DriverInfo info;
};

ResolvedDriver& Resolved() {
    // Constructed on first use, which C++ makes thread-safe, so callers during static
    // initialization work too.
    static ResolvedDriver resolved;
    return resolved;
}

// Built anew for each caller because a QRegExp keeps the state of its last match and must not be
// shared between threads.
QRegExp DataDirectPattern() {
    return QRegExp(TStringToQString(TString(GreenplumConstants::sDriverNameDataDirectFamilyRegex)),
                   Qt::CaseInsensitive, QRegExp::RegExp);
}

bool MatchesDataDirectPattern(const TString& name) {
    return !name.empty() && TStringToQString(name).contains(DataDirectPattern());
}

} // namespace

// The returned bitness can be 64-bit even for the other-bitness request, when 32-bit drivers
// cannot run.
std::pair<TString, DriverBitness> GreenplumDriverResolver::DriverFinder::LocateDriver(bool ownBitness) const {
    return ownBitness ? LocateOwnBitnessDriver(TString()) : LocateOtherBitnessDriver(TString());
}

bool GreenplumDriverResolver::DriverFinder::GetDriverVersion(const TString& name, VersionNumber& version,
                                                             const VersionNumber& defaultVersion,
                                                             DriverBitness bitness) const {
    return ODBCProtocol::GetDriverVersion(name, version, defaultVersion, bitness);
}

std::pair<TString, DriverBitness> GreenplumDriverResolver::LocateOwnBitnessDriver(const TString& requested) {
    return LocateDriverWith(&PickDriver, u"GreenplumDriverResolver", requested);
}

std::pair<TString, DriverBitness>
GreenplumDriverResolver::LocateOtherBitnessDriver(const TString& requested) {
    if (!Protocol::CanRunOtherBitnessDrivers())
        return {PickDriver(ODBCProtocol::EnumerateDrivers(DB_64BIT), requested), DB_64BIT};
    // The message is posted only on this branch, where the 32-bit list is really searched.
    ODBCProtocol::PostMatchDriverMsg(&PickDriver, u"GreenplumDriverResolver", requested);
    return {PickDriver(ODBCProtocol::EnumerateDrivers(DB_32BIT), requested), DB_32BIT};
}

// PostgreSQL-family names count as 1.0.0 and DataDirect names without a version as 2.0.0. With one
// of the first and a DataDirect driver of version 7.1 installed, 7.1 wins in either order.
TString GreenplumDriverResolver::PickDriver(const std::set<TString>& installed, const TString&) {
    VersionNumber best(0, 0, 0);
    TString result;
    for (const TString& name : installed) {
        VersionNumber version;
        // Position 0 means that the name starts with the family name; a match further in does not
        // count.
        if (name.Find(TString(GreenplumConstants::sDriverNamePostgresFamily), 0) == 0)
            version = VersionNumber(1, 0, 0);
        else if (IsDataDirectDriver(name))
            version = GetDataDirectDriverVersion(name, VersionNumber(2, 0, 0));
        else
            continue;
        // Strict, so among equal versions the first name in the set's ascending order stays.
        if (version.compare(best) > 0) {
            best = version;
            result = name;
        }
    }
    return result;
}

bool GreenplumDriverResolver::IsDataDirectDriver(const TString& name) {
    // This path locks the resolver's mutex and may start the search, so code running inside the
    // search uses MatchesDataDirectPattern instead.
    if (name.empty())
        return GetDriverInfo().dataDirect;
    return MatchesDataDirectPattern(name);
}

VersionNumber GreenplumDriverResolver::GetDataDirectDriverVersion(const TString& name,
                                                                  const VersionNumber& defaultVersion) {
    QRegExp pattern = DataDirectPattern();
    if (pattern.indexIn(TStringToQString(name), 0) < 0)
        return defaultVersion;
    // Entry 0 is the whole match and entry 1 the version group, hence the expected size of 2.
    const QStringList captured = pattern.capturedTexts();
    // A name that matches without a version in it (the group matched nothing) has the default version.
    if (captured.size() != 2 || captured[1].isEmpty())
        return defaultVersion;
    return VersionNumber(QStringToTString(captured[1]), u'.', u'-', 0);
}

GreenplumDriverResolver::DriverInfo GreenplumDriverResolver::GetDriverInfo() {
    // The search releases the mutex before returning, so it can be locked again below for the
    // copy.
    ResolveDriver();
    ResolvedDriver& resolved = Resolved();
    std::lock_guard lock(resolved.mutex);
    return resolved.info;
}

DriverBitness GreenplumDriverResolver::GetDriverBitness(const ConnectionAttributes&) {
    return GetDriverInfo().bitness;
}

void GreenplumDriverResolver::ResolveDriver() {
    ResolvedDriver& resolved = Resolved();
    std::lock_guard lock(resolved.mutex);
    if (resolved.resolved)
        return;
    // Set before searching, so a search that throws is not repeated either.
    resolved.resolved = true;
    DriverInfo info;
    // On failure the stored info keeps its defaults: no name, version 0.0.0, not DataDirect,
    // 64-bit.
    if (FindDriver(info, DriverFinder()))
        resolved.info = info;
}

bool GreenplumDriverResolver::FindDriver(DriverInfo& info, const DriverFinder& finder) {
    const TString name = finder.LocateDriver(true).first;
    VersionNumber version(0, 0, 0);
    // The result is ignored; a version left at 0.0.0 makes the last test of this method fail.
    finder.GetDriverVersion(name, version, VersionNumber(0, 0, 0), DB_64BIT);
    // No name is no DataDirect driver (the resolved driver is what is being searched).
    info = {version, name, MatchesDataDirectPattern(name), DB_64BIT};

    // The other bitness is tried only when the own one has no DataDirect driver, and only a
    // DataDirect driver found there replaces the first choice.
    if (Protocol::CanRunOtherBitnessDrivers() && !info.dataDirect) {
        const TString other = finder.LocateDriver(false).first;
        if (MatchesDataDirectPattern(other)) {
            VersionNumber otherVersion(0, 0, 0);
            finder.GetDriverVersion(other, otherVersion, VersionNumber(0, 0, 0), DB_32BIT);
            info = {otherVersion, other, true, DB_32BIT};
            return true;
        }
    }
    return info.version.compare(VersionNumber(0, 0, 0)) > 0;
}

void GreenplumDriverResolver::ResetForTests() {
    // The info is cleared along with the flag, because a later search that finds nothing would
    // leave the old driver in place.
    ResolvedDriver& resolved = Resolved();
    std::lock_guard lock(resolved.mutex);
    resolved.resolved = false;
    resolved.info = DriverInfo();
}
