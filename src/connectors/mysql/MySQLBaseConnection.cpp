/*
 * Runs a MySQL-family session from connect to disconnect and answers questions about its server.
 * Connecting sets capability flags, opens the protocol and then settles SELECT INTO and temporary
 * table support, from answers the protocol already holds or by probing. Collation names are read
 * from the server on demand and cached in the connection; column collation choice uses the cached
 * list, and table creation stores that choice as column attributes before the base class builds
 * the table. Indexing does the same with text marks and widths from the column listing. Driver
 * search is static, so it needs no open session.
 */
#include "connectors/mysql/MySQLBaseConnection.h"

#include "connectors/mysql/MySQLBase41Dialect.h"
#include "connectors/mysql/MySQLRemoteTypes.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/DataValueFormatter.h"
#include "platform/zyncore/FeatureFlags.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/QtTextConversion.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/ProtocolPool.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "platform/zynmixins/ODBCProtocol.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <QRegExp>
#include <algorithm>

namespace {

constexpr const char16_t* kLocateDriver = u"MySQLBaseConnection::LocateDriver";

// The capabilities the constructor sets: on, then off. The split capabilities follow feature flag 119.
constexpr int kCapabilitiesOn[] = {9, 20, 21, 18, 22, 28, 48, 49, 58, 62, 63, 65, 66, 69, 71};
// 11 and 64 are off only until a connect: ConnectImpl turns 64 on and decides 11 from the protocol
// or a probe.
constexpr int kCapabilitiesOff[] = {11, 27, 64, 83, 85, 87};
constexpr int kSplitFeatureFlag = 119;
// Set again when connecting.
constexpr int kConnectCapabilities[] = {62, 64, 66, 74, 75};
// SELECT INTO, temporary tables, and the probe's capability.
constexpr int kTempTableCapabilities[] = {20, 11, 16};
// The capabilities a data source may customise on top of the SQL connection's.
constexpr int kAllowableCustomizations[] = {11, 20, 130, 278, 279, 280, 281, 283, 282};

// Column types whose indexes need a prefix length.
constexpr const char16_t* kBlobTextTypes[] = {u"tinyblob", u"blob", u"mediumblob", u"longblob",
                                              u"tinytext", u"text", u"mediumtext", u"longtext"};

// The collation is left unknown because these descriptions serve the very queries that find out
// the server's collations.
MetadataRecord StringColumn(const TString& name, long remoteType = 0) {
    MetadataRecord column(MetadataRecord::MC_COLUMN, name, remoteType, DT_STRING);
    column.SetCollation(GetUnknownCollation());
    return column;
}

} // namespace

// Nothing here contacts the server, so these are starting values. The session begins with the
// version 4 dialect whatever the server turns out to be, which is why ChooseColumnCollation tests
// the dialect's type before using it.
MySQLBaseConnection::MySQLBaseConnection(const ConnectionAttributes& attrs, const TString& classAttr)
    : SQLConnection(attrs, MySQLBase4Dialect::Singleton(classAttr)) {
    for (int capability : kCapabilitiesOn)
        SetCapability(capability, true);
    // With the flag off nothing is written, so both split capabilities keep whatever the base
    // class gave them.
    if (FeatureFlags::Get().IsOn(kSplitFeatureFlag)) {
        SetCapability(CAP_SUPPORTS_SPLIT_FROM_LEFT, true);
        SetCapability(CAP_SUPPORTS_SPLIT_FROM_RIGHT, true);
    }
    for (int capability : kCapabilitiesOff)
        SetCapability(capability, false);
}

// Only the base is copied; the cache members take their default initialisers, so the copy asks its
// own server again. A member added to the class is not carried over unless it is listed here.
MySQLBaseConnection::MySQLBaseConnection(const MySQLBaseConnection& other) : SQLConnection(other) {}

MySQLBaseConnection::~MySQLBaseConnection() = default;

// The order matters: the fixed capabilities are set before the base class connects, and the
// temporary table ones are settled after it, because they need a protocol to read or to query.
// Failures of the listed exception types leave through RethrowConnectException with the server's
// name in the message.
ProtocolRef MySQLBaseConnection::ConnectImpl(bool reconnect) {
    CloseStaleConnection(u"SELECT CONNECTION_ID()");
    try {
        // Runs on each connect, so a value that one of these had from an earlier session is
        // overwritten.
        for (int capability : kConnectCapabilities)
            SetCapability(capability, true);
        ProtocolRef protocol = DataConnection::ConnectImpl(reconnect);
        // One undefined capability out of the three is enough to distrust the set: the protocol's
        // answers are taken together or not at all.
        bool allDefined = true;
        for (int capability : kTempTableCapabilities)
            allDefined = allDefined && protocol->IsCapabilityDefined(capability);
        if (allDefined) {
            // The protocol already knows the answers, so no probe query is sent to the server.
            for (int capability : kTempTableCapabilities)
                SetCapability(capability, protocol->HasCapability(capability));
        } else if (CanDropTables()) {
            // A value customised for this data source wins over the probe. The probe selects from
            // a one-row derived table, so it needs no table of the user's.
            if (!IsCapabilityCustomized(20))
                CheckSelectIntoCapability({}, u"(SELECT 1 AS COL) AS CHECKTEMP");
            if (!IsCapabilityCustomized(11))
                CheckCreateTempTableCapability();
        } else {
            // Without the privilege no probe is tried and all three go off, customised or not.
            // They are written to the protocol too, since that is where the check above looks for
            // known answers.
            for (int capability : kTempTableCapabilities) {
                SetCapability(capability, false);
                protocol->SetCapability(capability, false);
            }
        }
        return protocol;
    } catch (const DataSourceException& e) {
        // This may throw its own, more specific error; when it returns, the general connect
        // message below is used.
        ReportUnsupportedServer(e);
        RethrowConnectException(LookupTFmtStr(3926).arg(GetServerName()).ToString());
    } catch (const VeltaraException&) {
        RethrowConnectException(LookupTFmtStr(3926).arg(GetServerName()).ToString());
    }
}

// Turns a "no driver" failure into a "server too old" message when that is the likelier cause. It
// throws only if the error is of that type, the connector declares a minimum version and a MySQL
// driver is in fact installed. In the other cases it returns and the caller reports the original
// failure.
void MySQLBaseConnection::ReportUnsupportedServer(const DataSourceException& error) {
    if (error.GetType() != DataSourceExceptionType::NoDriver)
        return;
    const VersionNumber minimum = GetMinimumSupportedVersion();
    // 0.0.0 is the base answer of GetMinimumSupportedVersion and means that no minimum is
    // declared.
    if (minimum == VersionNumber(0, 0, 0))
        return;
    std::pair<TString, DriverBitness> driver;
    try {
        VersionNumber version(0, 0, 0);
        // Nothing is excluded, so any driver LocateDriver accepts counts as installed; the version
        // it finds is not used.
        driver = LocateDriver(version, {}, GetConnectionInfo());
    } catch (...) {
        // A failed search must not replace the connect error that is being reported.
        return;
    }
    if (!driver.first.empty())
        ThrowUnsupported(u"A " + GetConnectionAttribute(TString(attrClass)) + u" server older than " +
                         minimum.GetAsString());
}

// Closing happens in two steps: the base class ends the session, then the pool is told to close
// the protocol kept under the same attributes. Without the second step the pool could still hold
// it.
void MySQLBaseConnection::Disconnect() {
    // Copied before the base class disconnects, so the pool gets the attributes as they were
    // during the session.
    const ConnectionAttributes attrs = GetConnectionInfo();
    DataConnection::Disconnect();
    // There may be no pool, in which case the base class's work is all there is.
    if (ProtocolPool* pool = ProtocolPool::Get())
        pool->CloseProtocol(attrs);
}

// Replaces the contents of the set rather than adding to them, so names put there earlier are
// lost.
void MySQLBaseConnection::GetAllowableProtocolCustomizations(std::set<TString>& names) const {
    names = SQLODBCProtocol::ListAllowableCustomizations();
}

// A connector that overrides this with a real version switches on the "server older than" message
// of ReportUnsupportedServer.
VersionNumber MySQLBaseConnection::GetMinimumSupportedVersion() const {
    return VersionNumber(0, 0, 0);
}

// Extends the base class's list. Because 11 and 20 can be customised, ConnectImpl asks about each
// before it probes; 16 is not added here.
void MySQLBaseConnection::SetAllowableCustomizations() {
    SQLConnection::SetAllowableCustomizations();
    for (int capability : kAllowableCustomizations)
        AddAllowableCustomization(capability);
    AddAllowableAttributeCustomization(ODBCConstants::attrODBCConnectStringExtras);
}

TString MySQLBaseConnection::GetTestV1TablePrefix() const {
    return {};
}

// Learns the privilege from the way a DROP TABLE fails. The name is generated for the purpose, so
// no existing table is expected to match it. An error without "Unknown table" in its text, such as
// a denial of access, counts as no.
bool MySQLBaseConnection::CanDropTables() {
    LogMessage(u"Checking for DROP TABLE privilege");
    const SQLDialect& dialect = RequireDialect();
    const TString table = dialect.QuoteIdentifier(GenerateTempTableName(u"Connect", false));
    bool answer = false;
    try {
        GetProtocol()->RunQuery(SQLQuery(TString::Format(u"DROP TABLE %s", table), true), {});
        // A drop that succeeds is logged and leaves the answer at false, since only the expected
        // error proves the privilege.
        LogMessage(u"DROP TABLE on non-existent table not expected to succeed!");
    } catch (const DataSourceException& e) {
        // The server checked the privilege first and then found no table.
        answer = e.GetConcatenatedMessages().contains(u"Unknown table");
    } catch (...) {
        // Failures of other kinds also mean no, so the probe cannot make the connect fail by
        // itself.
        answer = false;
    }
    LogMessage(answer ? u"Can drop tables: Yes" : u"Can drop tables: No");
    return answer;
}

// Reads one variable through SHOW VARIABLES, whose rows are a name and a value. The value column
// is described with the requested type, so the result arrives in the type the caller asked for.
DataValue MySQLBaseConnection::GetServerVariable(const TString& name, DataType type) {
    MetadataRecord value(MetadataRecord::MC_COLUMN, u"Value", 0, type);
    value.SetCollation(GetUnknownCollation());
    const MetadataRecordList columns = {StringColumn(u"Variable_name"), value};
    // Stays the result when no row matches; callers tell it from a real value with IsSpecial.
    DataValue result = DataValue::MakeSpecial(1, type);
    {
        // The name is one of ours, never outside input.
        TupleSourceRef rows = GetProtocol()->RunQuery(
            SQLQuery(TString::Format(u"show variables like '%s'", name), false), columns);
        // LIKE takes "_" as a wildcard: only the row of exactly this name counts.
        while (rows && rows->HasMoreTuples()) {
            const TupleRef row = rows->NextTuple();
            if (!row || row->GetCount() < 2)
                break;
            if (row->GetDataValue(0).GetString() == name) {
                result = row->GetDataValue(1);
                break;
            }
        }
        // The loop may stop before the last row, so the source is shut down explicitly before the
        // connection goes on to other queries.
        if (rows)
            rows->Shutdown();
    }
    LogMessage(u"MySQLBase variable: " + name + u" = " + DataValueFormatter::Format(result));
    return result;
}

// Returns a reference to the cached name. Only a non-empty name counts as cached, so a server that
// gave no answer is asked again on the next call.
const TString& MySQLBaseConnection::GetServerCollationName() {
    if (!m_serverCollationName.empty())
        return m_serverCollationName;
    // Servers before 4.1 have a character set but no separate collation variable, so the dialect
    // supplies the default collation of that character set.
    if (GetServerVersion().compare(MySQLConstants::sVersion41) < 0) {
        const TString charset = GetServerVariable(u"character_set", DT_STRING).GetString();
        m_serverCollationName = MySQLBase4Dialect::Singleton(TString(MySQLConstants::valueClassAttr))
                                    ->GetDefaultCollationForCharset(charset);
    } else {
        // A missing variable becomes an empty name, because a special value has no text to use.
        const DataValue collation = GetServerVariable(u"collation_server", DT_STRING);
        m_serverCollationName = collation.IsSpecial() ? TString() : collation.GetString();
    }
    return m_serverCollationName;
}

// Unlike the collation name, this cache has its own flag, so an empty listing is remembered too.
// If the query throws, the flag stays false and the next call tries again.
const std::vector<std::pair<TString, TString>>& MySQLBaseConnection::GetServerCollations() {
    if (m_serverCollationsRead)
        return m_serverCollations;
    // Rows are read by position, so these two descriptions must stay in the order of the first two
    // columns of SHOW COLLATION.
    const MetadataRecordList columns = {StringColumn(u"Collation", MySQLRemoteTypes::kNarrowString),
                                        StringColumn(u"Charset", MySQLRemoteTypes::kNarrowString)};
    // The set removes duplicate pairs and sorts by collation name; that order decides ties in
    // ChooseColumnCollation.
    std::set<std::pair<TString, TString>> collations;
    {
        TupleSourceRef rows = RunQuery(SQLQuery(u"SHOW COLLATION", false), columns);
        while (rows && rows->HasMoreTuples()) {
            const TupleRef row = rows->NextTuple();
            if (!row || row->GetCount() < 2)
                break;
            collations.emplace(row->GetDataValue(0).GetString(), row->GetDataValue(1).GetString());
        }
    }
    m_serverCollations.assign(collations.begin(), collations.end());
    m_serverCollationsRead = true;
    return m_serverCollations;
}

// Translates the server's collation name with the 4.1 dialect whichever dialect the connection
// uses. A DataSourceException is logged and becomes the unknown collation; other exceptions reach
// the caller.
Collation MySQLBaseConnection::GetCollation() const {
    if (!IsConnected())
        return GetUnknownCollation();
    try {
        // The method is const, but the lookup may query the server and fill the name cache.
        auto* self = const_cast<MySQLBaseConnection*>(this);
        return MySQLBase41Dialect::Singleton(TString(MySQLConstants::valueClassAttr))
            ->TranslateCollationName(self->GetServerCollationName());
    } catch (const DataSourceException& e) {
        LogMessage(3, u"MySQLBaseConnection::GetCollation(): caught DataSourceException.  Message: " +
                          e.GetConcatenatedMessages());
        return GetUnknownCollation();
    }
}

// The order of the names is a contract: IndexTableImpl reads type at position 1 and
// ReadColumnCollations reads collation at position 2, both with the field name at 0.
TupleSourceRef MySQLBaseConnection::ShowFullColumns(const QualifiedName& table) {
    MetadataRecordList columns;
    for (const char16_t* name :
         {u"Field", u"Type", u"Collation", u"Null", u"Key", u"Default", u"Extra", u"Privileges", u"Comment"})
        columns.push_back(StringColumn(name));
    const TString sql =
        TString::Format(u"show full columns from %s", RequireDialect().QuoteIdentifier(table));
    return GetProtocol()->RunQuery(SQLQuery(sql, false), columns);
}

// Rates each server collation for the column and keeps the highest score. A score must be above 0
// to count, and the first of equals stays: scores 0, 3, 3 choose the second entry.
std::pair<TString, TString> MySQLBaseConnection::ChooseColumnCollation(long remoteType,
                                                                       const Collation& collation) {
    const auto* dialect = dynamic_cast<const MySQLBase41Dialect*>(GetDialect());
    if (!dialect)
        return {};
    // The answer when nothing scores: a wide string column still gets the utf8 character set, with
    // no collation name, and a narrow one gets neither.
    std::pair<TString, TString> chosen{TString(), MySQLRemoteTypes::IsWideString(remoteType) ? u"utf8" : u""};
    int best = 0;
    for (const auto& [name, charset] : GetServerCollations()) {
        const int score = dialect->RateCollationMatch(remoteType, collation, name);
        if (score > best) {
            best = score;
            chosen = {name, charset};
        }
    }
    return chosen;
}

// Works on a copy because the caller's columns are const. String columns get both attributes even
// when the chosen names are empty; other columns pass through unchanged.
void MySQLBaseConnection::CreateTableImpl(const QualifiedName& table, const MetadataRecordList& columns,
                                          bool temporary) {
    MetadataRecordList annotated = columns;
    for (MetadataRecord& column : annotated) {
        if (column.GetLocalType() != DT_STRING)
            continue;
        const auto [name, charset] = ChooseColumnCollation(column.GetRemoteType(), column.GetCollation());
        column.SetAttribute(TString(MySQLConstants::attrMySQLCollationID), name);
        column.SetAttribute(TString(MySQLConstants::attrMySQLCharSet), charset);
    }
    SQLConnection::CreateTableImpl(table, annotated, temporary);
}

// MySQL cannot index a blob or text column without a prefix length, so such columns are marked for
// the dialect. The column listing also supplies widths that the caller's metadata lacks.
void MySQLBaseConnection::IndexTableImpl(const QualifiedName& table, const MetadataRecordList& columns) {
    MetadataRecordList annotated = columns;
    const bool anyString = std::any_of(annotated.begin(), annotated.end(),
                                       [](const MetadataRecord& c) { return c.GetLocalType() == DT_STRING; });
    // Without a string column the listing is not queried at all.
    if (anyString) {
        try {
            std::map<TString, TString> types;
            {
                TupleSourceRef rows = ShowFullColumns(table);
                while (rows && rows->HasMoreTuples()) {
                    const TupleRef row = rows->NextTuple();
                    if (!row || row->GetCount() < 2)
                        break;
                    types[row->GetDataValue(0).GetString()] = row->GetDataValue(1).GetString();
                }
            }
            for (MetadataRecord& column : annotated) {
                // A column that the listing does not name keeps its metadata as given.
                const auto it = types.find(column.GetRemoteName());
                if (it == types.end())
                    continue;
                const TString& type = it->second;
                // The whole type text must match, ignoring case, so "TEXT" is marked but
                // "varchar(40)" is not.
                for (const char16_t* blob : kBlobTextTypes)
                    if (type.EqualsIgnoreCase(blob)) {
                        LogMessage(u"`" + column.GetRemoteName() + u"` " + type);
                        column.SetAttribute(TString(MySQLConstants::attrMySQLBlobText),
                                            TString(MetadataRecordAttributes::valueTrue));
                        break;
                    }
                const int paren = type.Find(u'(');
                // A width already known is kept, and types listed without a parenthesis, such as
                // "text", get none here.
                if (column.GetLocalType() == DT_STRING && !column.HasWidth() && paren >= 0) {
                    const int width = type.mid(paren + 1).toInt();
                    if (width > 0)
                        column.SetWidth(width);
                }
            }
        } catch (const DataSourceException&) {
            // The index is made without the listing's widths and text marks.
        }
    }
    SQLConnection::IndexTableImpl(table, annotated);
}

// Each pass scans the installed drivers of one bitness and raises the shared best name and version
// when it finds a higher one. Because that state outlives a pass, it is reset between bitnesses.
// The version parameter is output only: its incoming value is discarded.
std::pair<TString, DriverBitness>
MySQLBaseConnection::LocateDriver(VersionNumber& version, const std::vector<VersionNumber>& excluded,
                                  const ConnectionAttributes& attrs) {
    version = VersionNumber(0, 0, 0);
    TString best;
    LogMessage(TString(kLocateDriver) + u": Attempting to determine the best driver to use.");

    auto pass = [&](DriverBitness bitness) {
        try {
            // From "MySQL ODBC 8.0 Unicode Driver" this captures "8.0", the token that is checked
            // for an ANSI build and then parsed as the version.
            const QRegExp pattern(QString::fromLatin1("^MySQL ODBC (\\S+)\\b"), Qt::CaseInsensitive);
            for (const TString& name : ODBCProtocol::EnumerateDrivers(bitness)) {
                if (pattern.indexIn(TStringToQString(name)) < 0)
                    continue;
                const TString token = QStringToTString(pattern.cap(1));
                // Only Unicode builds: an ANSI build's token ends in "a" or its name says ANSI.
                if (token.endsWith(u"a") || name.toUpper().contains(u"ANSI"))
                    continue;
                const VersionNumber candidate(token, u'.', u'-');
                if (std::any_of(excluded.begin(), excluded.end(),
                                [&](const VersionNumber& v) { return v.compare(candidate) == 0; }))
                    continue;
                // Strictly higher, so the first of two equal versions stays, and a candidate equal
                // to 0.0.0 is never chosen.
                if (candidate.compare(version) > 0) {
                    version = candidate;
                    best = name;
                }
            }
        } catch (const VeltaraException& e) {
            // The exception ends this pass only; a driver found before it remains the best.
            LogMessage(
                3, TString(kLocateDriver) +
                       u" : Warning - caught VeltaraException while determining the best driver. The best "
                       u"match so far is '" +
                       best + u"'. The exception message was: " + e.GetConcatenatedMessages() + u".");
        } catch (...) {
            LogMessage(
                3, TString(kLocateDriver) +
                       u" : Warning - caught VeltaraException while determining the best driver. The best "
                       u"match so far is '" +
                       best + u"'. The exception message was: Unknown.");
        }
    };

    if (!Protocol::CanRunOtherBitnessDrivers()) {
        pass(DB_64BIT);
        return {best, DB_64BIT};
    }
    // An explicit request is final: "32" means 32-bit, other non-empty text means 64-bit, and
    // there is no fall back to the other kind when the pass finds nothing.
    const TString requested = LookupString(attrs, TString(DataConnection::attrDriverBitness));
    if (!requested.empty()) {
        const DriverBitness bitness = requested == u"32" ? DB_32BIT : DB_64BIT;
        pass(bitness);
        return {best, bitness};
    }
    pass(DB_32BIT);
    // When 32-bit drivers are preferred, one hit is enough and the 64-bit list is not read.
    if (!best.empty() && ProtocolBase::Prefer32BitDrivers())
        return {best, DB_32BIT};
    // The 32-bit result is set aside and the state cleared. Otherwise a 32-bit 8.0 would hide a
    // 64-bit 5.3, although 64-bit goes first here regardless of version.
    const TString name32 = best;
    const VersionNumber version32 = version;
    best.clear();
    version = VersionNumber(0, 0, 0);
    pass(DB_64BIT);
    if (best.empty() && !name32.empty()) {
        // The version is restored along with the name, so the caller gets a matching pair.
        version = version32;
        return {name32, DB_32BIT};
    }
    return {best, DB_64BIT};
}

// The exclusion works by equality with 3.51.0; it is not a lower bound on the version.
std::pair<TString, DriverBitness> MySQLBaseConnection::LocateDriverFrom51(VersionNumber& version,
                                                                          const ConnectionAttributes& attrs) {
    return LocateDriver(version, {VersionNumber(3, 51, 0)}, attrs);
}

// Shows the server's raw text beside the parsed version that the comparisons in this class use.
void MySQLBaseConnection::LogConnected(const TString& kind) const {
    LogMessage(u"Connected to " + kind + u" version \"" + GetServerVersionString() + u"\", recognized as \"" +
               GetServerVersion().GetAsString() + u"\"");
}

// Changes the caller's map. The four entries are erased first so that none of them can reach the
// call below or its result.
ConnectionAttributes MySQLBaseConnection::ExtractKeychainAttributes(ConnectionAttributes& attrs) {
    attrs.erase(TString(DataConnection::attrExpectedDriverVersion));
    attrs.erase(TString(DataConnection::attrNativeODBCProtocol));
    attrs.erase(TString(DataConnection::attrSSLMode));
    attrs.erase(TString(DataConnection::attrSSLCert));
    return ValidatingConnector::ExtractUnknownKeychainAttributes(attrs);
}
