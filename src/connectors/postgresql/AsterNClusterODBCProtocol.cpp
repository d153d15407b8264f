/*
 * Installed driver names are ranked by family, the winner goes into the connect string parts, and
 * a connection is tried a second time when the server rejects the driver. The parts builder, the
 * bitness callback and the retry loop all call LocateAsterNClusterDriver with the excluded version
 * read from the attributes, so for equal attributes and installed drivers they reach the same
 * choice. The retry loop steers the next attempt only through its copy of the attribute map, where
 * it writes the rejected version and possibly a character set.
 */
#include "connectors/postgresql/AsterNClusterODBCProtocol.h"

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/TFormatString.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCConstants.h"

namespace {

// The Aster driver families by how the driver name begins, tested in this order, with their versions.
struct DriverFamily {
    // Compared with startsWith, so any text after the prefix, such as a version or bitness suffix,
    // is ignored.
    std::u16string_view prefix;
    // A fixed rank for the whole family; it is not read from the installed driver, so two drivers
    // of one family count as equal.
    ConstVersion version;
};
constexpr DriverFamily kFamilies[] = {
    {u"nCluster",                            AsterNClusterConnectionConstants::sDriverNCluster },
    {u"Aster Data ODBC Driver for nCluster", AsterNClusterConnectionConstants::sDriverAsterData},
    {u"Aster ODBC Driver",                   AsterNClusterConnectionConstants::sDriverAster    },
};

constexpr int kCapabilityODBC = 205;
constexpr int kCapabilityBefore46 = 208;
constexpr int kAttempts = 2;

// The text is split at dots, with a dash as the second separator, the same way the driver's own
// version text is parsed in the constructor.
VersionNumber ExcludedVersion(const ConnectionAttributes& attrs) {
    return VersionNumber(
        LookupString(attrs, TString(AsterNClusterODBCProtocol::attrIncompatibleDriverVersion)), u'.', u'-');
}

// The best driver of one list: the highest family version, the first name of a family in ascending order.
TString RankDrivers(const std::set<TString>& installed, const VersionNumber& excluded,
                    VersionNumber& driverVersion) {
    // The empty text parses to the empty version: no driver version is left out.
    const bool exclusion = excluded.compare(VersionNumber(TString(), u'.', u'-')) != 0;
    // driverVersion is written only when a driver is taken, so the caller has to zero it first to
    // recognize an empty result.
    VersionNumber best(0, 0, 0);
    TString bestText;
    for (const TString& name : installed) {
        const DriverFamily* family = nullptr;
        for (const DriverFamily& f : kFamilies)
            if (name.startsWith(TString(f.prefix))) {
                // The first matching prefix decides, so a more specific prefix would have to stand
                // before a shorter one that it begins with.
                family = &f;
                break;
            }
        if (!family)
            continue;
        const VersionNumber version = family->version;
        if (exclusion && version.compare(excluded) == 0)
            continue;
        // The set is sorted and the comparison is strict, so the first name of a family stays:
        // with "Aster ODBC Driver" and "Aster ODBC Driver 2" both have the same version and the
        // second compares as 0. The empty test lets the first match in whatever its version is.
        if (version.compare(best) > 0 || bestText.empty()) {
            best = version;
            driverVersion = version;
            bestText = u"{" + name + u"}";
        }
    }
    return bestText;
}

} // namespace

AsterNClusterODBCProtocol::AsterNClusterODBCProtocol(const ConnectionAttributes& attrs)
    : SQLODBCProtocol(attrs, BuildAsterNClusterODBCConnectString) {
    SetCapability(kCapabilityODBC, true);
    // The comparison is strict: a driver version equal to sVersion46 does not get the capability.
    if (VersionNumber(GetDriverVersionString(), u'.', u'-')
            .compare(AsterNClusterConnectionConstants::sVersion46) < 0)
        SetCapability(kCapabilityBefore46, true);
    LogConnection();
}

AsterNClusterODBCProtocol::~AsterNClusterODBCProtocol() {
    PurgeCachedDataQuietly(*this, u"AsterNClusterODBCProtocol::~AsterNClusterODBCProtocol");
}

// Supplies the real construction to the retry loop; the loop itself takes any callable, so it can
// run without opening a connection.
ProtocolRef AsterNClusterODBCProtocol::NewProtocol(const ConnectionAttributes& attrs) {
    return NewProtocolWith(attrs, [](const ConnectionAttributes& copy) -> ProtocolRef {
        return MakeRefCnt<AsterNClusterODBCProtocol>(copy);
    });
}

ProtocolRef AsterNClusterODBCProtocol::NewProtocolWith(const ConnectionAttributes& attrs,
                                                       const Constructor& construct) {
    // The retry adds an excluded version and perhaps a character set; working on a copy keeps both
    // out of the caller's attributes.
    ConnectionAttributes copy = attrs;
    const TString incompatible(attrIncompatibleDriverVersion);
    const TString charset(AsterNClusterConstants::attrExpectedCharset);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Logged before the second try only, where kAttempts - attempt is 2 - 1, so the message
        // says 1.
        if (attempt > 0)
            LogMessage(3,
                       TFormatString(
                           u"AsterNClusterODBCProtocol::NewProtocol: Connection attempt failed, %1 retries "
                           u"remaining")
                           .arg(kAttempts - attempt)
                           .ToString());
        try {
            return construct(copy);
        } catch (const DataSourceException& e) {
            // Only a failed connect whose text names the mismatch earns a retry. Anything else,
            // such as a wrong password, leaves at once as the original exception.
            if (e.GetType() != DataSourceExceptionType::UnableToConnect ||
                !IsAsterNClusterDriverMismatch(e.GetConcatenatedMessages()))
                throw;
            VersionNumber rejected(0, 0, 0);
            // The exception does not carry the driver's version. Repeating the search with the
            // exclusion still unchanged finds the driver that was just rejected, so this must come
            // before the exclusion is overwritten below.
            LocateAsterNClusterDriver(rejected, ExcludedVersion(copy));
            // The builder fills an empty character set from the driver it picks. Setting it here
            // carries the rejected driver's value into the next attempt: after an nCluster
            // rejection the second driver is used with UTF8, although its own family would leave
            // the value empty.
            if (copy[charset].empty())
                copy[charset] = AsterNClusterCharsetForDriver(rejected);
            LogMessage(
                TFormatString(u"AsterNClusterODBCProtocol::NewProtocol: Trying to connect again by excluding "
                              u"driver [%1]")
                    .arg(rejected.GetAsString())
                    .ToString());
            // ExcludedVersion reads this key when the next attempt builds its connect string, so
            // the whole family with this version is passed over.
            copy[incompatible] = rejected.GetAsString();
        }
    }
    // Reached when both attempts ended in a mismatch. The last exception was consumed by the catch
    // block, so callers must test the result for null.
    return {};
}

std::pair<TString, DriverBitness> LocateAsterNClusterDriver(VersionNumber& driverVersion,
                                                            const VersionNumber& excluded) {
    // Stays 0.0.0 when no driver qualifies, because RankDrivers leaves it alone in that case.
    driverVersion = VersionNumber(0, 0, 0);
    if (!Protocol::CanRunOtherBitnessDrivers())
        return {RankDrivers(ODBCProtocol::EnumerateDrivers(DB_64BIT), excluded, driverVersion), DB_64BIT};
    const TString text32 = RankDrivers(ODBCProtocol::EnumerateDrivers(DB_32BIT), excluded, driverVersion);
    // driverVersion already holds the 32-bit driver's version here, so returning early keeps name
    // and version matched.
    if (!text32.empty() && ProtocolBase::Prefer32BitDrivers())
        return {text32, DB_32BIT};
    // The 64-bit search reuses the same output, so the 32-bit version is set aside in case that
    // driver is returned after all.
    const VersionNumber version32 = driverVersion;
    driverVersion = VersionNumber(0, 0, 0);
    const TString text64 = RankDrivers(ODBCProtocol::EnumerateDrivers(DB_64BIT), excluded, driverVersion);
    if (text64.empty() && !text32.empty()) {
        driverVersion = version32;
        return {text32, DB_32BIT};
    }
    // Also the answer when neither list has a driver: empty text, 64-bit and version 0.0.0.
    return {text64, DB_64BIT};
}

// Recognition rests on the message wording; either text alone is enough, at any position in the
// concatenated messages.
bool IsAsterNClusterDriverMismatch(const TString& text) {
    return text.Find(u"Version mismatch detected between nCluster server and this client") >= 0 ||
           text.Find(u"\"max_identifier_length\" is not supported") >= 0;
}

TString AsterNClusterCharsetForDriver(const VersionNumber& driverVersion) {
    if (driverVersion.compare(AsterNClusterConnectionConstants::sDriverNCluster) == 0)
        return TString(AsterNClusterConstants::valueCharsetUTF8);
    return {};
}

// The map is both input and output: defaults for character set and port are written back into it,
// so the connection's attributes show what was used.
void BuildAsterNClusterODBCConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts) {
    std::vector<TString> kept = {
        TString(DataConnection::attrClass),
        TString(DataConnection::attrServer),
        TString(DataConnection::attrDatabase),
        TString(DataConnection::attrUsername),
        TString(DataConnection::attrPassword),
        TString(DataConnection::attrPort),
        TString(DataConnection::attrInitialSQL),
        TString(AsterNClusterConstants::attrExpectedCharset),
        TString(DataConnection::attrNativeODBCProtocol),
        TString(ODBCConstants::attrODBCConnectStringExtras),
        TString(DataConnection::attrProtocolCustomizations),
    };
    const TString special = ODBCConnectStringConstants::SPECIAL_CHARS;
    const TString keyDriver = ODBCConnectStringConstants::KEY_DRIVER;

    VersionNumber driverVersion(0, 0, 0);
    // The text comes with its braces from RankDrivers and is empty when no driver qualifies. Its
    // version decides the character set and the extra options below.
    const TString driver = LocateAsterNClusterDriver(driverVersion, ExcludedVersion(attrs)).first;
    ConnectionAttributes options = {
        {keyDriver, driver}
    };
    TString& charset = attrs[TString(AsterNClusterConstants::attrExpectedCharset)];
    if (charset.empty())
        charset = AsterNClusterCharsetForDriver(driverVersion);
    TString& port = attrs[TString(DataConnection::attrPort)];
    if (port.empty())
        port = TString(AsterNClusterConstants::valueDefaultPort);
    // A copy, so processing the extras changes the text appended below without going through the
    // attribute itself.
    TString extras = attrs[TString(ODBCConstants::attrODBCConnectStringExtras)];
    if (!extras.empty())
        extras = ODBCProtocol::ProcessConnectionExtras(attrs, options, kept, extras);

    auto add = [&](const TString& key, const TString& value) {
        parts.push_back(ODBCProtocol::FormatKeyValuePair(key, value, special, false));
    };
    // The oldest driver family reads booleans as characters and converts line feeds unless told not to.
    if (driverVersion.compare(AsterNClusterConnectionConstants::sDriverNCluster) == 0) {
        add(u"BOOLSASCHAR", u"0");
        add(u"LFCONVERSION", u"0");
    }
    add(keyDriver, driver);
    // The values are read from the map after the extras were processed and the port was defaulted,
    // so these parts carry whatever the attributes hold by then.
    add(ODBCConnectStringConstants::KEY_DATABASE, attrs[TString(DataConnection::attrDatabase)]);
    add(ODBCConnectStringConstants::KEY_SERVER, attrs[TString(DataConnection::attrServer)]);
    add(ODBCConnectStringConstants::KEY_PORT, attrs[TString(DataConnection::attrPort)]);
    add(ODBCConnectStringConstants::KEY_UID, attrs[TString(DataConnection::attrUsername)]);
    add(ODBCConnectStringConstants::KEY_PWD, attrs[TString(DataConnection::attrPassword)]);
    if (!extras.empty())
        parts.push_back(extras);

    // Has to come last, since the parts above are read from the same map. The excluded driver
    // version is not among the names listed in kept at the top.
    Protocol::RestrictConnectionInfo(attrs, kept);
}

// Runs the builder that connections use, so normalized attributes get the same default port and
// character set.
void NormalizeAsterNClusterAttributes(ConnectionAttributes& attrs) {
    NormalizeWithBuilder(BuildAsterNClusterODBCConnectString, attrs);
}

DriverBitness GetAsterNClusterDriverBitness(const ConnectionAttributes& attrs) {
    // The search insists on returning a version; only the bitness is wanted here.
    VersionNumber scratch;
    return LocateAsterNClusterDriver(scratch, ExcludedVersion(attrs)).second;
}

// Built from the table that ranks the drivers, so a family added there is listed here too. It
// names the known families, installed or not, and reads no attributes.
DataConnectionDiagnostics::DriverSet EnumerateAsterNClusterDrivers(ConnectionAttributes) {
    DataConnectionDiagnostics::DriverSet drivers;
    for (const DriverFamily& family : kFamilies)
        drivers.insert({TString(family.prefix), family.version, 2});
    return drivers;
}
