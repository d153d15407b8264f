/*
 * Picks the ODBC driver for Redshift connections and keeps the answer in one record for the whole
 * process. The getters go through GetDriverInformation, which searches on the first call and
 * afterwards copies the stored record. ChooseDriver ranks the names inside one list of installed
 * drivers, while Resolve ranks the answers of the own and the other search against each other. A
 * lock serializes loading and resetting, and an atomic flag lets later readers skip that lock.
 */
#include "connectors/postgresql/RedShiftDriverResolver.h"

#include "platform/zyncore/AutoSynchronize.h"
#include "platform/zyncore/VeltaraCS.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zynmixins/ODBCProtocol.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace {

// The order is the preference: ChooseDriver returns the first of these names that is installed.
constexpr std::array<std::u16string_view, 3> kAmazonNames = {RedShiftConstants::sAmazonDriver32,
                                                             RedShiftConstants::sAmazonDriver64,
                                                             RedShiftConstants::sAmazonDriverMac};
constexpr std::array<std::u16string_view, 4> kPostgreSQLNames = {
    PostgreSQLConstants::sDriverNameUnicode, PostgreSQLConstants::sDriverNameAnsi,
    PostgreSQLConstants::sDriverNameUnicode64, PostgreSQLConstants::sDriverNameAnsi64};

// The flag guards the record: it is set only after information has been filled in, so a reader
// that sees it true copies the record without taking the lock.
struct Loaded {
    VeltaraCS* lock = VeltaraCS::MakeGlobal();
    std::atomic<bool> loaded{false};
    RedShiftDriverResolver::DriverInformation information;
};

Loaded& State() {
    static Loaded state;
    return state;
}

template <std::size_t N> bool IsOneOf(const std::array<std::u16string_view, N>& names, const TString& name) {
    return std::find(names.begin(), names.end(), std::u16string_view(name)) != names.end();
}

RedShiftDriverResolver::DriverInformation Describe(const TString& name, DriverBitness bitness) {
    return {name, RedShiftDriverResolver::IsPostgreSQLDriverName(name),
            RedShiftDriverResolver::IsAmazonDriverName(name), bitness};
}

// Ranks the answers as own Amazon, other Amazon, own PostgreSQL, other PostgreSQL. With no 32-bit
// preference, a PostgreSQL driver in the 64-bit list and an Amazon driver only in the 32-bit list,
// the own search gives the PostgreSQL driver, the other search gives the Amazon one, and Amazon
// wins.
RedShiftDriverResolver::DriverInformation
Resolve(const RedShiftDriverResolver::DriverLocatorInterface& locator) {
    const auto [native, nativeBitness] = locator.LocateDriverAndBitness(true);
    const RedShiftDriverResolver::DriverInformation candidate = Describe(native, nativeBitness);
    if (!Protocol::CanRunOtherBitnessDrivers() || candidate.amazon)
        return candidate;
    const auto [otherName, otherBitness] = locator.LocateDriverAndBitness(false);
    const RedShiftDriverResolver::DriverInformation other = Describe(otherName, otherBitness);
    if (other.amazon)
        return other;
    if (candidate.postgreSQL)
        return candidate;
    if (other.postgreSQL)
        return other;
    // Neither search found a known driver: the name is empty, both flags are false and the bitness
    // stays at its default, DB_64BIT.
    return {};
}

} // namespace

TString RedShiftDriverResolver::DriverLocator::LocateDriver(bool ownBitness) const {
    return LocateDriverAndBitness(ownBitness).first;
}

std::pair<TString, DriverBitness>
RedShiftDriverResolver::DriverLocator::LocateDriverAndBitness(bool ownBitness) const {
    using Matcher = ODBCProtocol::MatchDriverMsg::Matcher;
    const bool bothBitnesses = Protocol::CanRunOtherBitnessDrivers();
    if (bothBitnesses)
        ODBCProtocol::PostMatchDriverMsg(static_cast<Matcher>(&ChooseDriver), u"RedShiftDriverResolver",
                                         TString());
    if (!bothBitnesses)
        return {ChooseDriver(ODBCProtocol::EnumerateDrivers(DB_64BIT)), DB_64BIT};
    // Both searches need the 32-bit list: it is the whole answer of the other search, and the own
    // search returns it at once when 32-bit drivers are preferred and one was found.
    const TString name32 = ChooseDriver(ODBCProtocol::EnumerateDrivers(DB_32BIT));
    if (!ownBitness || (!name32.empty() && ProtocolBase::Prefer32BitDrivers()))
        return {name32, DB_32BIT};
    const TString name64 = ChooseDriver(ODBCProtocol::EnumerateDrivers(DB_64BIT));
    if (name64.empty() && !name32.empty())
        return {name32, DB_32BIT};
    return {name64, DB_64BIT};
}

void RedShiftDriverResolver::LoadDriverInformation(const DriverLocatorInterface& locator) {
    Loaded& state = State();
    AutoSynchronize lock(*state.lock, 2, u"RedShiftDriverResolver", u"LoadDriverInformation");
    // Checked again under the lock, because another thread may have finished the search while this
    // one waited.
    if (state.loaded.load(std::memory_order_acquire))
        return;
    state.information = Resolve(locator);
    // Must stay after the assignment: the release store publishes the record to readers that load
    // the flag with acquire.
    state.loaded.store(true, std::memory_order_release);
}

RedShiftDriverResolver::DriverInformation
RedShiftDriverResolver::GetDriverInformation(const DriverLocatorInterface& locator) {
    Loaded& state = State();
    if (!state.loaded.load(std::memory_order_acquire))
        LoadDriverInformation(locator);
    return state.information;
}

RedShiftDriverResolver::DriverInformation RedShiftDriverResolver::GetDriverInformation() {
    return GetDriverInformation(DriverLocator());
}

bool RedShiftDriverResolver::IsAmazonDriver() {
    return GetDriverInformation().amazon;
}

bool RedShiftDriverResolver::IsPostgreSQLDriver() {
    return GetDriverInformation().postgreSQL;
}

DriverBitness RedShiftDriverResolver::GetDriverBitness() {
    return GetDriverInformation().bitness;
}

DriverBitness RedShiftDriverResolver::GetDriverBitness(const ConnectionAttributes&) {
    return GetDriverBitness();
}

bool RedShiftDriverResolver::IsAmazonDriverName(const TString& name) {
    return IsOneOf(kAmazonNames, name);
}

bool RedShiftDriverResolver::IsPostgreSQLDriverName(const TString& name) {
    return IsOneOf(kPostgreSQLNames, name);
}

TString RedShiftDriverResolver::ChooseDriver(const std::set<TString>& installed, const TString&) {
    return ChooseDriver(installed);
}

TString RedShiftDriverResolver::ChooseDriver(const std::set<TString>& installed) {
    for (std::u16string_view name : kAmazonNames)
        if (installed.count(TString(name)))
            return TString(name);
    for (std::u16string_view name : kPostgreSQLNames)
        if (installed.count(TString(name)))
            return TString(name);
    return {};
}

bool RedShiftDriverResolver::IsDriverVersionSupported(const TString& driverName,
                                                      const VersionNumber& driverVersion) {
    if (IsAmazonDriverName(driverName))
        return true;
    if (!IsPostgreSQLDriverName(driverName))
        return false;
    VersionNumber version = driverVersion;
    version.Truncate(3);
    return version.compare(RedShiftConstants::sMinimumDriverVersion) >= 0;
}

void RedShiftDriverResolver::ResetForTests() {
    Loaded& state = State();
    AutoSynchronize lock(*state.lock, 2, u"RedShiftDriverResolver", u"ResetForTests");
    // Once the flag is down, a new caller waits for the lock and searches again. Readers already
    // past the flag hold no lock, so this relies on no other thread reading the record meanwhile.
    state.loaded.store(false, std::memory_order_release);
    state.information = {};
}
