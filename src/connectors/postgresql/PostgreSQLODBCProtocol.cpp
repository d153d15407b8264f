/*
 * Picks an installed driver, turns connection attributes into connect-string parts and sets up
 * each new session. The constructor hands FormatPostgreSQLConnectString to the base class as its
 * builder; that function asks LocatePostgreSQLDriver for the driver, which in turn filters the
 * installed names through MatchPostgreSQLDriver. The attribute map is both input and output:
 * building the string also trims it, and PostgreSQLProtocolNormalizeAttributes runs the builder
 * just for that effect. InitSession adds the time zone and the capabilities after the base has
 * started the session.
 */
#include "connectors/postgresql/PostgreSQLODBCProtocol.h"

#include "connectors/common/ConnectionOptionFlags.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCConstants.h"

namespace {

// Protocol capabilities the session start sets.
constexpr int kCapabilitiesOn[] = {224, 225, 251, 254};
constexpr int kCapabilityOff = 238;

// User name and password are also braced for a quote, a single quote or a percent sign.
constexpr const char16_t* kCredentialSpecialChars = u"\"';%";

} // namespace

PostgreSQLODBCProtocol::PostgreSQLODBCProtocol(const ConnectionAttributes& attrs)
    : SQLODBCProtocol(attrs, FormatPostgreSQLConnectString) {
    LogConnection();
}

PostgreSQLODBCProtocol::~PostgreSQLODBCProtocol() {
    // Destructors are noexcept by default, so an exception leaving this one would end the process.
    // Both handlers therefore log and swallow whatever the purge throws.
    try {
        PurgeCachedData();
    } catch (const VeltaraException& e) {
        LogMessage(3, TString(u"PostgreSQLODBCProtocol::~PostgreSQLODBCProtocol") +
                          u" : VeltaraException - " + e.CollateMessagesForLog());
    } catch (...) {
        LogMessage(3, TString(u"PostgreSQLODBCProtocol::~PostgreSQLODBCProtocol") +
                          u" : Generic VeltaraException");
    }
}

void PostgreSQLODBCProtocol::InitSession() {
    // The base goes first. If it or the time zone statement throws, none of the capability changes
    // below are made.
    SQLODBCProtocol::InitSession();
    // Date-times are read and written as UTC whatever the server's or the user's time zone.
    ExecuteSQLImmediate(u"SET TIMEZONE TO 'UTC'");
    for (int capability : kCapabilitiesOn)
        SetCapability(capability, true);
    SetCapability(kCapabilityOff, false);
}

TString MatchPostgreSQLDriver(const std::set<TString>& installed, const TString& requested) {
    TString wanted = requested;
    // The option is read on each call, so a changed setting takes effect at the next match.
    if (wanted.empty())
        wanted = TString(GetPostgreSQLAnsiOption() ? PostgreSQLConstants::sDriverNameAnsi
                                                   : PostgreSQLConstants::sDriverNameUnicode);
    for (const TString& name : installed) {
        // Position 0 makes this a prefix test. A request for "PostgreSQL ANSI" also accepts
        // "PostgreSQL ANSI(x64)", but when both are installed the shorter name sorts first and is
        // returned.
        if (name.Find(wanted, 0) == 0) {
            LogMessage(u"Detected driver: " + name);
            return name;
        }
    }
    return {};
}

std::pair<TString, DriverBitness> LocatePostgreSQLDriver(const TString& requested) {
    // Without support for the other bitness the result is DB_64BIT even when the name is empty, so
    // callers must test the name to learn whether a driver was found.
    if (!Protocol::CanRunOtherBitnessDrivers())
        return {MatchPostgreSQLDriver(ODBCProtocol::EnumerateDrivers(DB_64BIT), requested), DB_64BIT};

    ODBCProtocol::PostMatchDriverMsg(&MatchPostgreSQLDriver, u"PostgreSQLODBCProtocol", requested);
    const TString a = MatchPostgreSQLDriver(ODBCProtocol::EnumerateDrivers(DB_32BIT), requested);
    // A preferred 32-bit match returns before the 64-bit drivers are listed. Without the
    // preference, matches on both sides give the 64-bit one, and no match at all gives an empty
    // name with DB_64BIT.
    if (!a.empty() && ProtocolBase::Prefer32BitDrivers())
        return {a, DB_32BIT};
    const TString b = MatchPostgreSQLDriver(ODBCProtocol::EnumerateDrivers(DB_64BIT), requested);
    if (b.empty() && !a.empty())
        return {a, DB_32BIT};
    return {b, DB_64BIT};
}

void FormatPostgreSQLConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts) {
    // Each attribute read below has to be listed here, or the restriction at the end would erase
    // it from the caller's map. The class, native protocol and customizations entries are listed
    // to survive, though the builder does not read them itself.
    std::vector<TString> kept = {
        TString(DataConnection::attrClass),
        TString(DataConnection::attrServer),
        TString(DataConnection::attrDatabase),
        TString(DataConnection::attrUsername),
        TString(DataConnection::attrPassword),
        TString(DataConnection::attrPort),
        TString(DataConnection::attrNativeODBCProtocol),
        TString(ODBCConstants::attrODBCConnectStringExtras),
        TString(DataConnection::attrProtocolCustomizations),
        TString(DataConnection::attrSSLMode),
    };
    const TString special = ODBCConnectStringConstants::SPECIAL_CHARS;
    const TString keyDriver = ODBCConnectStringConstants::KEY_DRIVER;

    const std::pair<TString, DriverBitness> driver = LocatePostgreSQLDriver(TString());
    // These are defaults. They are read back from the map after the extras are processed, so a
    // change made to the map there reaches the connect string.
    ConnectionAttributes options = {
        {keyDriver,          u"{" + driver.first + u"}"},
        {u"BOOLSASCHAR",     u"0"                      },
        {u"LFCONVERSION",    u"0"                      },
        {u"UseDeclareFetch", u"1"                      },
    };

    // Reading an absent attribute adds it with an empty value, so the map keeps every key read here.
    TString extras = attrs[TString(ODBCConstants::attrODBCConnectStringExtras)];
    if (!extras.empty())
        extras = ODBCProtocol::ProcessConnectionExtras(attrs, options, kept, extras);

    parts.push_back(ODBCProtocol::FormatKeyValuePair(keyDriver, options[keyDriver], special, false));
    parts.push_back(ODBCProtocol::FormatKeyValuePair(
        u"DATABASE", attrs[TString(DataConnection::attrDatabase)], special, false));
    parts.push_back(ODBCProtocol::FormatKeyValuePair(u"SERVER", attrs[TString(DataConnection::attrServer)],
                                                     special, false));
    parts.push_back(ODBCProtocol::FormatKeyValuePair(u"UID", attrs[TString(DataConnection::attrUsername)],
                                                     kCredentialSpecialChars, false));
    parts.push_back(ODBCProtocol::FormatKeyValuePair(u"PWD", attrs[TString(DataConnection::attrPassword)],
                                                     kCredentialSpecialChars, false));
    parts.push_back(
        ODBCProtocol::FormatKeyValuePair(u"PORT", attrs[TString(DataConnection::attrPort)], special, false));
    for (const char16_t* key : {u"BOOLSASCHAR", u"LFCONVERSION", u"UseDeclareFetch"})
        parts.push_back(ODBCProtocol::FormatKeyValuePair(key, options[key], special, false));
    // The user's TLS mode goes to the driver as it was set (allow, prefer, require, verify-ca,
    // verify-full), so a certificate check the user asked for is never dropped.
    const TString sslMode = attrs[TString(DataConnection::attrSSLMode)];
    // An unset mode adds no part, which leaves the choice to the driver.
    if (!sslMode.empty())
        parts.push_back(
            ODBCProtocol::FormatKeyValuePair(TString(DataConnection::attrSSLMode), sslMode, special, false));
    if (!extras.empty())
        parts.push_back(extras);

    Protocol::RestrictConnectionInfo(attrs, kept);
}

void PostgreSQLProtocolNormalizeAttributes(ConnectionAttributes& attrs) {
    std::vector<TString> parts;
    // The parts are thrown away; the call is made for what it does to attrs.
    FormatPostgreSQLConnectString(attrs, parts);
    // The parts hold the password.
    for (TString& part : parts)
        WipeTString(part);
}

DriverBitness GetPostgreSQLDriverBitness(const ConnectionAttributes& attrs) {
    return LocatePostgreSQLDriver(LookupString(attrs, TString(DataConnection::attrExpectedDriverVersion)))
        .second;
}

// A fixed list that looks neither at the attributes nor at the installed drivers: the Unicode and
// the ANSI name, each with 9.0.0 and 9.1.0.
DataConnectionDiagnostics::DriverSet EnumeratePostgreSQLDrivers(ConnectionAttributes) {
    DataConnectionDiagnostics::DriverSet drivers;
    for (const VersionNumber& version : {VersionNumber(9, 0, 0), VersionNumber(9, 1, 0)}) {
        drivers.insert({TString(PostgreSQLConstants::sDriverNameUnicode), version, 2});
        drivers.insert({TString(PostgreSQLConstants::sDriverNameAnsi), version, 2});
    }
    return drivers;
}
