/*
 * Opens ODBC sessions to ParAccel servers with one of two drivers, chosen by server version. The
 * driver can only be judged once a connection has reported the version, so NewProtocol connects
 * first, compares the driver in use with the suitable one, and on a mismatch stores the suitable
 * name in its copy of the attributes and connects again. The preferred-driver attribute is the
 * link: NewProtocolWith writes it, and the connect-string builder and the bitness callback read it
 * through the same lookup.
 */
#include "connectors/postgresql/ParAccelODBCProtocol.h"

#include "connectors/common/ConnectorFileConstants.h"
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCConstants.h"

namespace {

constexpr int kCapabilitiesFrom40[] = {143, 241};
constexpr int kCapabilitiesAlways[] = {251, 254, 255};
// The first attempt uses the caller's driver choice, the second the driver picked from the server
// version.
constexpr int kAttempts = 2;

TString PreferredDriver(const ConnectionAttributes& attrs) {
    return LookupString(attrs, TString(ParAccelConstants::attrPreferredDriverName));
}

// LocateParAccelDriver returns the name between braces while the driver constants have none, so
// the braces must go before the two are compared.
TString WithoutBraces(const TString& text) {
    return text.replaced(u"{", u"").replaced(u"}", u"");
}

} // namespace

ParAccelODBCProtocol::ParAccelODBCProtocol(const ConnectionAttributes& attrs)
    : SQLODBCProtocol(attrs, BuildParAccelConnectString) {
    // The base constructor has run by now, so the server version can be asked for. Versions are
    // compared as parsed numbers, not as text, and 4.0 itself counts as new.
    if (VersionNumber(GetServerVersionString(), u'.', u'-', 0)
            .compare(ParAccelConnectionConstants::sVersion4000) >= 0)
        for (int capability : kCapabilitiesFrom40)
            SetCapability(capability, true);
    for (int capability : kCapabilitiesAlways)
        SetCapability(capability, true);
    LogConnection();
}

ParAccelODBCProtocol::~ParAccelODBCProtocol() {
    // Done in this destructor's body, while the base part of the object still exists.
    PurgeCachedDataQuietly(*this, u"ParAccelODBCProtocol::~ParAccelODBCProtocol");
}

void ParAccelODBCProtocol::InitSession() {
    // Outside the try block on purpose: a failure of the base's session start reaches the caller,
    // while a refused character-mode statement does not end the session.
    SQLODBCProtocol::InitSession();
    try {
        ExecuteSQLImmediate(u"SET CHARS_ARE_UTF8 TO TRUE");
    } catch (const VeltaraException& e) {
        LogMessage(TString(u"ParAccelODBCProtocol::InitSession") + u" : VeltaraException - " +
                   e.GetConcatenatedMessages());
    }
}

ProtocolRef ParAccelODBCProtocol::NewProtocol(const ConnectionAttributes& attrs) {
    return NewProtocolWith(attrs, [](const ConnectionAttributes& copy) -> ProtocolRef {
        return MakeRefCnt<ParAccelODBCProtocol>(copy);
    });
}

// Each round builds a protocol, works out which driver it used and returns it if that driver suits
// the server. For example, a 4.0 server reached through sDriverName fails the comparison, the copy
// then prefers sDriverName40, and the second round connects with that. If the second round does
// not match either, the loop ends and the result is null.
ProtocolRef ParAccelODBCProtocol::NewProtocolWith(const ConnectionAttributes& attrs,
                                                  const Constructor& construct) {
    const TString method = u"ParAccelODBCProtocol::NewProtocol";
    // The caller's map is const and stays as it was; only this copy gets the corrected driver
    // name.
    ConnectionAttributes copy = attrs;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0)
            LogMessage(3, method + u": Connection attempt failed, " + TString::number(kAttempts - attempt) +
                              u" retries remaining");
        ProtocolRef protocol;
        try {
            protocol = construct(copy);
        } catch (const DataSourceException& e) {
            if (e.GetType() == DataSourceExceptionType::UnableToConnect)
                LogMessage(3,
                           method + u": UnableToConnect exception thrown attempting to connect to server.");
            // Exceptions are not retried, whatever their type: the second attempt is only for a
            // connection that succeeded with the wrong driver.
            throw;
        }
        const VersionNumber version(protocol->GetServerVersionString(), u'.', u'-', 0);
        // The protocol is not asked for its driver. The lookup is repeated with the same
        // preference the connect string was built from, so both must go on using
        // LocateParAccelDriver.
        const TString inUse = WithoutBraces(LocateParAccelDriver(PreferredDriver(copy)).first);
        const TString suitable(version.compare(ParAccelConnectionConstants::sVersion4000) < 0
                                   ? ParAccelConstants::sDriverName
                                   : ParAccelConstants::sDriverName40);
        if (inUse.CompareNoCase(suitable) == 0)
            return protocol;
        // Lets go of the unsuitable connection before the next attempt starts.
        protocol = ProtocolRef();
        copy[TString(ParAccelConstants::attrPreferredDriverName)] = suitable;
        LogMessage(method + u": Connection to server version " + version.GetAsString() +
                   u" using incompatible driver \"" + inUse + u"\".");
    }
    return {};
}

TString MatchParAccelDriver(const std::set<TString>& installed, const TString& preferred) {
    // The set is in ascending order, so without a preference the first of the two drivers by name
    // wins. A preference for some other driver gives an empty result, because a name must pass
    // both tests.
    for (const TString& name : installed) {
        if (!preferred.empty() && name.CompareNoCase(preferred) != 0)
            continue;
        if (name.CompareNoCase(TString(ParAccelConstants::sDriverName40)) == 0 ||
            name.CompareNoCase(TString(ParAccelConstants::sDriverName)) == 0)
            return u"{" + name + u"}";
    }
    return {};
}

std::pair<TString, DriverBitness> LocateParAccelDriver(const TString& preferred) {
    return LocateDriverWith(&MatchParAccelDriver, u"ParAccelConnection", preferred);
}

// Every read of the attributes has to come before RestrictConnectionInfo at the end, which cuts
// the map down to the kept names. The preferred driver name is not in the initial list, so it is
// looked up early.
void BuildParAccelConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts) {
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
    };
    const TString special = ODBCConnectStringConstants::SPECIAL_CHARS;
    const TString keyDriver = ODBCConnectStringConstants::KEY_DRIVER;
    const TString driver = LocateParAccelDriver(PreferredDriver(attrs)).first;
    ConnectionAttributes options = {
        {keyDriver, driver}
    };
    // The subscript adds a missing key with an empty value, here and in the loop over the fields,
    // so an absent attribute is formatted as an empty one.
    TString extras = attrs[TString(ODBCConstants::attrODBCConnectStringExtras)];
    if (!extras.empty())
        extras = ODBCProtocol::ProcessConnectionExtras(attrs, options, kept, extras);

    parts.push_back(ODBCProtocol::FormatKeyValuePair(keyDriver, driver, special, false));
    const std::pair<const char16_t*, std::u16string_view> fields[] = {
        {u"DB",                                DataConnection::attrDatabase},
        {u"HOST",                              DataConnection::attrServer  },
        {ODBCConnectStringConstants::KEY_PORT, DataConnection::attrPort    },
        {ODBCConnectStringConstants::KEY_UID,  DataConnection::attrUsername},
        {ODBCConnectStringConstants::KEY_PWD,  DataConnection::attrPassword},
    };
    for (const auto& [key, attribute] : fields)
        parts.push_back(ODBCProtocol::FormatKeyValuePair(key, attrs[TString(attribute)], special, false));
    // Extras follow the fixed fields, and an empty text adds no part.
    if (!extras.empty())
        parts.push_back(extras);

    Protocol::RestrictConnectionInfo(attrs, kept);
}

void NormalizeParAccelAttributes(ConnectionAttributes& attrs) {
    NormalizeWithBuilder(BuildParAccelConnectString, attrs);
}

DriverBitness GetParAccelDriverBitness(const ConnectionAttributes& attrs) {
    return LocateParAccelDriver(PreferredDriver(attrs)).second;
}

// These are the same two names MatchParAccelDriver accepts; a change to one list needs the same
// change in the other.
DataConnectionDiagnostics::DriverSet EnumerateParAccelDrivers(ConnectionAttributes) {
    return {
        {TString(ParAccelConstants::sDriverName),   VersionNumber(6, 0, 0), 2},
        {TString(ParAccelConstants::sDriverName40), VersionNumber(1, 2, 0), 2},
    };
}
