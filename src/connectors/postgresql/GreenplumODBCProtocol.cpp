/*
 * The connect string takes one of two shapes, depending on whether the located driver's name
 * matches the DataDirect pattern. Each shape is a table that fixes the keys and their order, while
 * the values come from the attribute map or from a map of driver options. Both maps are filled and
 * the extras processed before the table is walked, and the attributes are restricted only after
 * that. The constructor makes the same distinction for the capability it sets, using the
 * resolver's cached driver.
 */
#include "connectors/postgresql/GreenplumODBCProtocol.h"

#include "connectors/postgresql/GreenplumDriverResolver.h"
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <span>

namespace {

// Protocol capabilities of the two driver families.
constexpr int kDataDirectCapability = 215;
constexpr int kPostgresFamilyCapability = 206;

// One part of the connect string. The order of a table's rows is the order of the parts in the
// string.
struct PartKey {
    // Written into the string, and also the lookup key in the options map when the attribute is
    // empty.
    const char16_t* key;
    // The attribute whose value the part carries; null: the driver option of the same key.
    std::u16string_view attribute;
};

// clang-format off
const PartKey kDataDirectParts[] = {
    {ODBCConnectStringConstants::KEY_DRIVER,   {}                          },
    {ODBCConnectStringConstants::KEY_DATABASE, DataConnection::attrDatabase},
    {u"HostName",                              DataConnection::attrServer  },
    {u"PortNumber",                            DataConnection::attrPort    },
    {ODBCConnectStringConstants::KEY_UID,      DataConnection::attrUsername},
    {ODBCConnectStringConstants::KEY_PWD,      DataConnection::attrPassword},
    {u"ExtendedColumnMetaData",                {}                          },
};
// Server and port have other keys than in the DataDirect table, and five driver options follow
// instead of one.
const PartKey kPostgresFamilyParts[] = {
    {ODBCConnectStringConstants::KEY_DRIVER,   {}                          },
    {ODBCConnectStringConstants::KEY_DATABASE, DataConnection::attrDatabase},
    {ODBCConnectStringConstants::KEY_SERVER,   DataConnection::attrServer  },
    {ODBCConnectStringConstants::KEY_PORT,     DataConnection::attrPort    },
    {ODBCConnectStringConstants::KEY_UID,      DataConnection::attrUsername},
    {ODBCConnectStringConstants::KEY_PWD,      DataConnection::attrPassword},
    {u"BOOLSASCHAR",                           {}                          },
    {u"LFCONVERSION",                          {}                          },
    {u"UseDeclareFetch",                       {}                          },
    {u"Fetch",                                 {}                          },
    {u"Protocol",                              {}                          },
};
// clang-format on

} // namespace

// Gives the bare name without braces; the bitness is dropped because the connect string has no
// place for it.
TString GreenplumODBCProtocol::DriverLocator::LocateDriver() const {
    return GreenplumDriverResolver::LocateOwnBitnessDriver(TString()).first;
}

GreenplumODBCProtocol::GreenplumODBCProtocol(const ConnectionAttributes& attrs)
    : SQLODBCProtocol(attrs, BuildConnectString) {
    // The empty name asks about the resolved driver, which starts the process-wide search if
    // nobody has needed it yet.
    if (GreenplumDriverResolver::IsDataDirectDriver(TString()))
        SetCapability(kDataDirectCapability, true);
    else
        SetCapability(kPostgresFamilyCapability, true);
    LogConnection();
}

GreenplumODBCProtocol::~GreenplumODBCProtocol() {
    // A destructor must not throw: a failing purge is logged and the protocol goes anyway.
    PurgeCachedDataQuietly(*this, u"GreenplumODBCProtocol::~GreenplumODBCProtocol");
}

// Has the signature that the base class and the normalization expect; the work is in
// BuildConnectStringParts, where the driver search can be replaced.
void GreenplumODBCProtocol::BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts) {
    BuildConnectStringParts(attrs, parts, DriverLocator());
}

void GreenplumODBCProtocol::BuildConnectStringParts(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                                    const DriverLocator& locator) {
    // Names of the attributes meant to survive the restriction at the end.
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

    const TString driverName = locator.LocateDriver();
    // The braces let the driver name contain characters that would otherwise end the value. The
    // bare name is kept as well, since the DataDirect test below needs it.
    const TString driverText = u"{" + driverName + u"}";
    // A reference into the map, so the default port is stored in the attributes and picked up by
    // the table walk.
    TString& port = attrs[TString(DataConnection::attrPort)];
    if (port.empty())
        port = TString(GreenplumConstants::valueDefaultPort);
    TString extras = attrs[TString(ODBCConstants::attrODBCConnectStringExtras)];
    // With an empty name this answers for the resolved driver rather than matching the text.
    const bool dataDirect = GreenplumDriverResolver::IsDataDirectDriver(driverName);

    ConnectionAttributes options;
    // An option reaches the string only if the chosen table has a row with its key, so adding one
    // takes a change here and in the table. For the PostgreSQL family, UseDeclareFetch with Fetch
    // makes the driver read results through a cursor, 10000 rows at a time, instead of loading
    // them whole.
    if (dataDirect)
        options = {
            {u"ExtendedColumnMetaData", u"1"      },
            {keyDriver,                 driverText},
        };
    else
        options = {
            {keyDriver,          driverText},
            {u"BOOLSASCHAR",     u"0"      },
            {u"LFCONVERSION",    u"0"      },
            {u"UseDeclareFetch", u"1"      },
            {u"Fetch",           u"10000"  },
            {u"Protocol",        u"7.4-1"  },
        };
    // Runs before the parts are written, because both maps are handed over here and read only
    // afterwards.
    if (!extras.empty())
        extras = ODBCProtocol::ProcessConnectionExtras(attrs, options, kept, extras);

    for (const PartKey& part : dataDirect ? std::span<const PartKey>(kDataDirectParts)
                                          : std::span<const PartKey>(kPostgresFamilyParts)) {
        // The row "Fetch" has no attribute, so its value is options["Fetch"], here 10000 by
        // default; the row "HostName" names the server attribute and takes its value from attrs.
        const TString& value =
            part.attribute.empty() ? options[TString(part.key)] : attrs[TString(part.attribute)];
        parts.push_back(ODBCProtocol::FormatKeyValuePair(part.key, value, special, false));
    }
    // The remaining extras text is appended as it stands, after the table's parts and without key
    // and value formatting.
    if (!extras.empty())
        parts.push_back(extras);

    // Must follow the loop, which still reads its values from this map.
    Protocol::RestrictConnectionInfo(attrs, kept);
}

// Uses the builder that connections use, so the normalized attributes include the default port.
void GreenplumProtocolNormalizeAttributes(ConnectionAttributes& attrs) {
    NormalizeWithBuilder(GreenplumODBCProtocol::BuildConnectString, attrs);
}

// A fixed list that looks up nothing on the machine and ignores the attributes. Its versions are
// separate from the 1.0.0 and 2.0.0 that PickDriver uses for ranking.
DataConnectionDiagnostics::DriverSet EnumerateGreenplumDrivers(ConnectionAttributes) {
    return {
        {TString(GreenplumConstants::sDriverNamePostgresFamily),       VersionNumber(8, 3, 0), 2},
        {TString(GreenplumConstants::sDriverNameDataDirectFamily_v61), VersionNumber(6, 1, 0), 2},
        {TString(GreenplumConstants::sDriverNameDataDirectFamily_v71), VersionNumber(7, 1, 0), 2},
    };
}
