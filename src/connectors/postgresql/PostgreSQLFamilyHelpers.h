#pragma once
// What the PostgreSQL-family connections and protocols share: reading one server variable through
// SHOW, the two-pass choice of an installed driver over both bitnesses, and the cache purge a
// protocol's destructor runs without letting a failure out.

#include "platform/zyncore/DataValue.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DriverBitness.h"
#include "platform/zyndata/Expression.h"
#include "platform/zynmixins/GenericODBCDialectProperties.h"
#include "platform/zynmixins/ODBCProtocol.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <span>
#include <utility>

// A capability a connection sets on or off when it is made or connected.
struct CapabilitySetting {
    int capability;
    bool on;
};
// Sets the capabilities in their order.
void SetCapabilities(DataConnection& connection, std::span<const CapabilitySetting> settings);

// The connect failure of a family connection, inside the catch block of its connect sequence: the
// half-made session is dropped and the failure rethrown with message 3926 naming the server first.
[[noreturn]] void RethrowFamilyConnectFailure(DataConnection& connection);

// A protocol registry's normaliser: the connect-string builder run on the map, its parts (which hold
// the password) wiped and thrown away.
void NormalizeWithBuilder(SQLODBCProtocol::ConnectStringBuilder builder, ConnectionAttributes& attrs);

// The SQL type of a typed NULL in a bulk insert (a column of nulls keeps its type); null for strings and
// unknown values, which take the plain NULL.
const char16_t* TypedNullSQLType(DataType type);

// The codes the ParAccel and Aster nCluster properties records share: code sets 1, 3, 5 and 8, the
// expression type pairs and the join and aggregate sets.
void SetFamilyCommonCodes(GenericODBC::DialectProperties& record);

// One server variable of the connection's session, typed as asked; the special value 1 of that type
// when the server returns no row. Logs "server variable "<name>" = <value>". The name must be a known
// variable name: it is not escaped.
DataValue ShowServerVariable(DataConnection& connection, const TString& name, DataType type);

// The driver the matcher picks and its bitness: 32-bit drivers only where they can run, and then only
// when preferred or when no 64-bit driver matches. Where both bitnesses can run, test-mode sessions are
// told which matcher runs for `className`. An empty name when nothing matches.
std::pair<TString, DriverBitness> LocateDriverWith(ODBCProtocol::MatchDriverMsg::Matcher matcher,
                                                   const TString& className, const TString& requested);

// The generic-ODBC dialects' forms (ParAccel, Aster nCluster): INTERVAL 'n unit' with quarters in
// months and weeks in days, the integer part, and the fractional part of a number.
TString FormatFamilyIntervalLiteral(int count, Expression::DatePart part);
TString FormatFamilyIntegerPart(const TString& x);
TString FormatFamilyFractionalPart(const TString& x);

// PurgeCachedData for a destructor: a failure is logged at severity 3 under `where`, never thrown.
void PurgeCachedDataQuietly(IProtocol& protocol, const TString& where) noexcept;
