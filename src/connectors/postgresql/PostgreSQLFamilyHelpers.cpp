/*
 * Carries out small steps for the connections, protocols and dialects of the PostgreSQL family,
 * and keeps no state between calls. Work on a session goes through the DataConnection passed in: a
 * variable is read by a query run on its protocol, and a failed connect ends by dropping it.
 * Driver choice and connect-string normalising are driven by a function the caller supplies, so
 * the rules of one product stay with that product. The remaining helpers build SQL text or fill a
 * properties record.
 */
#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/DataValueFormatter.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/SQLQuery.h"

DataValue ShowServerVariable(DataConnection& connection, const TString& name, DataType type) {
    SQLQuery query;
    query.SetQueryString(TString::Format(u"show \"%s\"", name), false);
    // The name serves both as the variable in the SHOW text and as the column's name; the value is
    // then read by position, index 0.
    MetadataRecord column(MetadataRecord::MC_COLUMN, name, 0, type);
    column.SetCollation(GetUnknownCollation());
    const MetadataRecordList columns = {column};

    // Set beforehand, so a missing row source, an empty one and a null tuple all return this same
    // value.
    DataValue result = DataValue::MakeSpecial(1, type);
    TupleSourceRef rows = connection.GetProtocol()->RunQuery(query, columns);
    if (rows && rows->HasMoreTuples())
        if (TupleRef row = rows->NextTuple())
            result = row->GetDataValue(0);

    // These options shape only the log line; the caller gets the value unformatted.
    DataValueFormatter::FormatOptions options;
    options.realDigits = 0;
    options.quoteStrings = true;
    options.namedSpecials = true;
    options.boolWords = true;
    options.fractionalSeconds = true;
    options.quoteDates = true;
    options.showType = false;
    LogMessage(u"server variable \"" + name + u"\" = " + DataValueFormatter::Format(result, options));
    return result;
}

std::pair<TString, DriverBitness> LocateDriverWith(ODBCProtocol::MatchDriverMsg::Matcher matcher,
                                                   const TString& className, const TString& requested) {
    if (!Protocol::CanRunOtherBitnessDrivers())
        return {matcher(ODBCProtocol::EnumerateDrivers(DB_64BIT), requested), DB_64BIT};

    ODBCProtocol::PostMatchDriverMsg(matcher, className, requested);
    const TString a = matcher(ODBCProtocol::EnumerateDrivers(DB_32BIT), requested);
    // A preferred 32-bit match returns here, before the 64-bit drivers are enumerated at all.
    if (!a.empty() && ProtocolBase::Prefer32BitDrivers())
        return {a, DB_32BIT};
    const TString b = matcher(ODBCProtocol::EnumerateDrivers(DB_64BIT), requested);
    if (b.empty() && !a.empty())
        return {a, DB_32BIT};
    // Also reached when neither pass matched, so DB_64BIT means something only if the name is not
    // empty.
    return {b, DB_64BIT};
}

// An exception leaving a noexcept function ends the process, hence the catch-all after the handler
// that can still log messages.
void PurgeCachedDataQuietly(IProtocol& protocol, const TString& where) noexcept {
    try {
        protocol.PurgeCachedData();
    } catch (const VeltaraException& e) {
        LogMessage(3, where + u" : VeltaraException - " + e.GetConcatenatedMessages());
    } catch (...) {
        LogMessage(3, where + u" : Generic VeltaraException");
    }
}

TString FormatFamilyIntervalLiteral(int count, Expression::DatePart part) {
    const char16_t* unit = u"";
    // Widened before multiplying: 1,000,000,000 weeks become 7,000,000,000 days, too many for an
    // int. Signs carry through, so -2 quarters give INTERVAL '-6 MONTH'.
    long long n = count;
    switch (part) {
    case Expression::DP_YEAR:
        unit = u"YEAR";
        break;
    case Expression::DP_QUARTER:
        unit = u"MONTH";
        n *= 3;
        break;
    case Expression::DP_MONTH:
        unit = u"MONTH";
        break;
    case Expression::DP_DAY:
        unit = u"DAY";
        break;
    case Expression::DP_WEEK:
        unit = u"DAY";
        n *= 7;
        break;
    case Expression::DP_HOUR:
        unit = u"HOUR";
        break;
    case Expression::DP_MINUTE:
        unit = u"MINUTE";
        break;
    case Expression::DP_SECOND:
        unit = u"SECOND";
        break;
    default:
        break;
    }
    return TString::Format(u"INTERVAL '%lld %s'", n, unit);
}

// TRUNC comes first because a cast alone may round: 2.7 gives 2 and -2.7 gives -2.
TString FormatFamilyIntegerPart(const TString& x) {
    return TString::Format(u"CAST(TRUNC(%s) AS INTEGER)", x);
}

// The sign stays with the fraction: -2.7 gives -0.7.
TString FormatFamilyFractionalPart(const TString& x) {
    return TString::Format(u"(%s - TRUNC(%s))", x, x);
}

void SetCapabilities(DataConnection& connection, std::span<const CapabilitySetting> settings) {
    for (const CapabilitySetting& setting : settings)
        connection.SetCapability(setting.capability, setting.on);
}

void NormalizeWithBuilder(SQLODBCProtocol::ConnectStringBuilder builder, ConnectionAttributes& attrs) {
    std::vector<TString> parts;
    builder(attrs, parts);
    // Taken by reference, so the vector's own strings are wiped and not copies of them.
    for (TString& part : parts)
        WipeTString(part);
}

const char16_t* TypedNullSQLType(DataType type) {
    switch (type) {
    case DT_INTEGER:
        return u"INTEGER";
    case DT_REAL:
        return u"DOUBLE PRECISION";
    case DT_DATETIME:
        return u"TIMESTAMP";
    case DT_BOOLEAN:
        return u"BOOLEAN";
    case DT_DATE:
        return u"DATE";
    case DT_STRING:
    case DT_UNKNOWN:
        break;
    }
    return nullptr;
}

// Codes are inserted into set11, but the other members are assigned and lose what they held. A
// dialect's own additions therefore belong after this call.
void SetFamilyCommonCodes(GenericODBC::DialectProperties& p) {
    for (int code = 0; code <= 9; ++code)
        p.set11.insert(code);
    for (int code = 14; code <= 24; ++code)
        p.set11.insert(code);
    p.set13 = {2449, 2450, 2457, 2461, 2482, 2495, 2496, 2497};
    p.set15 = {0, 1, 2, 3, 5, 6, 7, 8, 9};
    p.set18 = {0, 2, 4, 7, 8, 9};
    p.pairs24 = {
        {1, 1},
        {1, 4},
        {2, 2},
        {2, 3},
        {2, 4},
        {3, 2},
        {3, 3},
        {3, 4},
        {4, 1},
        {4, 2},
        {4, 3},
        {4, 4},
        {4, 5},
        {4, 6},
        {5, 4},
        {5, 5},
        {5, 6},
        {6, 4},
        {6, 5},
        {6, 6}
    };
    p.set28 = {0, 1, 2, 3};
    p.set29 = {0, 1, 2, 3, 4};
}

void RethrowFamilyConnectFailure(DataConnection& connection) {
    constexpr int kConnectFailureMessage = 3926;
    // Must come before the rethrow, which does not return.
    connection.Disconnect();
    DataConnection::RethrowConnectException(
        LookupTFmtStr(kConnectFailureMessage).arg(connection.GetServerName()));
}
