/*
 * Opens Redshift sessions over ODBC with a cursor fetch size the cluster accepts, and reads its
 * catalogue. NewProtocol connects, IsSingleNode probes the cluster through that session, and if
 * the answer differs from the single-node attribute a second session replaces the first, because
 * the fetch size is fixed in the connect string that BuildConnectString writes. The attribute
 * carries the answer between these steps, and MatchesConnectionAttr disregards it so that a tuned
 * session still matches the request it came from. Schemas, tables and foreign keys come from
 * system tables, with the ODBCProtocol versions taking over when a query fails with a database
 * error.
 */
#include "connectors/postgresql/RedShiftProtocol.h"

#include "connectors/postgresql/PostgreSQLFamilyHelpers.h"
#include "connectors/postgresql/RedShiftDialect.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/TFormatString.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataConnectionCustomization.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <optional>

namespace {

// Protocol capabilities by driver: 240 reads foreign keys from the trigger catalogue (PostgreSQL
// drivers); the Amazon driver has neither 237 nor 240; 201, 151 and 157 always.
constexpr int kCapabilityTriggerForeignKeys = 240;
constexpr int kCapabilityNotAmazon = 237;
constexpr int kCapabilitiesAlways[] = {201, 151, 157};

// Passed to FormatKeyValuePair in place of SPECIAL_CHARS, for the user name and the password only.
constexpr const char16_t* kCredentialSpecialChars = u"\"';%";
// Gives one row with one integer, which IsSingleNode compares with 2.
constexpr const char16_t* kProbe = u"select count(*) from stv_slices;";

TString SingleNodeAttr() {
    return TString(RedShiftConstants::attrSingleNode);
}

ProtocolRef CreateProtocol(const ConnectionAttributes& attrs) {
    return MakeRefCnt<RedShiftProtocol>(attrs);
}

// Whether one of the messages (or their whole text) is the error Redshift gives a fetch size that a
// single-node cluster does not take. Each driver message is tested on its own: the stack also holds
// what the protocol was doing.
bool IsSingleNodeFetchError(const VeltaraException& e) {
    // A copy, so that the joined text can be added as one more candidate after the separate
    // messages.
    std::vector<TString> texts = e.GetMessages();
    texts.push_back(e.GetConcatenatedMessages());
    for (const TString& text : texts) {
        // Both fragments are needed: "ERROR: Fetch size 10000 exceeds the limit of 1000" matches,
        // while the same words behind a prefix do not, because the test is anchored at the start
        // of the text.
        if (text.startsWith(u"ERROR: Fetch size") && text.contains(u"exceeds the limit of"))
            return true;
        if (text.startsWith(u"ERROR:") &&
            text.contains(u"Fetch ALL is not supported on single-node clusters"))
            return true;
    }
    return false;
}

// The text is appended directly to the method name, so callers begin it with ": ".
void LogSingleNode(const char16_t* what, int severity = 2) {
    LogMessage(severity, TString(u"RedShiftProtocol::IsSingleNode") + what);
}

// The text the hexadecimal digits at the front of `hex` encode, up to the first zero byte.
std::optional<TString> HexDecode(const TString& hex) {
    // The bytes are collected first and decoded together at the zero byte, because one UTF-8
    // character can span several of them.
    std::string bytes;
    // Two digits make one byte: "616200" is read as 61, 62, 00 and gives "ab". The bound i + 1
    // keeps a lone last digit from being read as a byte; the text then ends without its zero byte
    // and the result is nullopt.
    for (int i = 0; i + 1 < hex.GetLength(); i += 2) {
        bool ok = false;
        const int byte = hex.mid(i, 2).toInt(&ok, 16);
        if (!ok || byte < 0 || byte > 255)
            return std::nullopt;
        // A text starting with "00" gives an empty string, which is a valid argument and differs
        // from the nullopt of undecodable input.
        if (byte == 0)
            return TString::fromUtf8(bytes);
        bytes += static_cast<char>(byte);
    }
    // Every argument ends with its zero byte.
    return std::nullopt;
}

TString Messages(const VeltaraException& e) {
    return e.GetConcatenatedMessages();
}

} // namespace

// BuildConnectString is overloaded, so the cast is needed to choose the two-argument form, the one
// that uses the default driver locator.
RedShiftProtocol::RedShiftProtocol(const ConnectionAttributes& attrs)
    : SQLODBCProtocol(attrs, static_cast<ConnectStringBuilder>(&RedShiftProtocol::BuildConnectString)) {
    const RedShiftDriverResolver::DriverInformation driver = RedShiftDriverResolver::GetDriverInformation();
    // A driver that is neither of the two kinds leaves 237 and 240 as the base class set them.
    if (driver.postgreSQL) {
        SetCapability(kCapabilityTriggerForeignKeys, true);
    } else if (driver.amazon) {
        SetCapability(kCapabilityNotAmazon, false);
        SetCapability(kCapabilityTriggerForeignKeys, false);
    }
    for (int capability : kCapabilitiesAlways)
        SetCapability(capability, true);
    LoadVersionDetails();
    LogConnection();
}

RedShiftProtocol::~RedShiftProtocol() {
    PurgeCachedDataQuietly(*this, u"RedShiftProtocol::~RedShiftProtocol");
}

const BaseDialect* RedShiftProtocol::GetBaseDialect() const {
    return RedShiftDialect::Singleton();
}

// Up to three sessions may be opened, one after the other. With no single-node attribute the first
// fetches 1000 rows at a time; a multi-node answer then leads to a second with "Fetch" at 10000.
// If that one cannot connect, a third goes back to the original attributes.
ProtocolRef RedShiftProtocol::NewProtocol(const ConnectionAttributes& attrs) {
    ConnectionAttributes tuned = attrs;
    ProtocolRef protocol = CreateProtocol(attrs);
    // An absent attribute gives an empty text, which equals neither the yes nor the no value, so a
    // connection of unknown shape is opened again with the answer recorded in its attributes.
    const TString single = LookupString(attrs, SingleNodeAttr());
    const TString shape = IsSingleNode(protocol, attrs) ? TString(DataConnection::valueYesAttr)
                                                        : TString(DataConnection::valueNoAttr);
    // The attribute already states the probed shape, so the first session has the right fetch size
    // and is kept.
    if (single == shape)
        return protocol;

    // The fetch size of the connect string follows the shape: a new session with the tuned attributes.
    tuned[SingleNodeAttr()] = shape;
    // Drops this reference to the first session before the second one connects, and leaves the
    // variable empty, which the return statement uses to recognise a failed attempt.
    protocol = ProtocolRef();
    try {
        // Only a DataSourceException leads back to the original attributes; other exceptions leave
        // this method.
        protocol = CreateProtocol(tuned);
    } catch (const DataSourceException& e) {
        LogMessage(
            TString(u"RedShiftProtocol::NewProtocol") +
            u": Unable to connect using the tuned connection parameters, reverting to the original. Error:" +
            Messages(e));
    }
    // The first session is gone by now, so the fall-back connects anew, and a failure here reaches
    // the caller.
    return protocol ? protocol : CreateProtocol(attrs);
}

// Answers from the cheapest source first: the session's capability, then the customization in the
// attributes, then the probe query. Whatever stays unclear counts as a single node, because the
// small fetch size works on both shapes whereas the large one does not.
bool RedShiftProtocol::IsSingleNode(ProtocolRef protocol, const ConnectionAttributes& attrs) {
    const TString forced = u": Forcing single-node instance optimizations.";
    if (protocol && protocol->HasCapability(kCapabilitySingleNode)) {
        LogSingleNode(forced.c_str());
        return true;
    }
    const DataConnectionCustomization::Map customizations =
        DataConnectionCustomization::UnflattenCustomizations(
            LookupString(attrs, TString(DataConnection::attrProtocolCustomizations)));
    // The customizations are keyed by capability name, so number 323 is translated to its name
    // before the lookup. Only the yes value forces the answer; another value lets the probe
    // decide.
    const auto customized =
        customizations.find(DataSourceCapabilityNames::Singleton().GetName(kCapabilitySingleNode));
    if (customized != customizations.end() && customized->second == TString(DataConnection::valueYesAttr)) {
        LogSingleNode(forced.c_str());
        return true;
    }
    // Without a session there is nothing to run the probe on. The customization is looked up
    // before this, so a forced answer is logged as such even then.
    if (!protocol)
        return true;

    LogMessage(TString(u"RedShiftProtocol::IsSingleNode") + u": running command: '" + kProbe +
               u"' to determine whether this is a single node instance.");
    try {
        TupleSourceRef rows = protocol->RunQuery(SQLQuery(kProbe, false), {});
        // A missing result, no row or an empty row each leave the shape unknown and count as a
        // single node.
        if (!rows || !rows->HasMoreTuples())
            return true;
        TupleRef first = rows->NextTuple();
        if (!first || first->GetDataValues().empty())
            return true;
        // Exactly 2 slices mean a single node; a count of 4, for example, means several.
        if (first->GetDataValue(0).GetInt() == 2) {
            LogSingleNode(u": Detected single-node instance.");
            return true;
        }
        LogSingleNode(u": Detected multi-node instance.");
        return false;
    } catch (const DataSourceException& e) {
        // The probe itself can trip over the fetch size: with the attribute set to no, the session
        // asks for 10000 rows at a time, and a single-node cluster refuses that. The refusal is
        // therefore an answer, and NewProtocol reconnects with 1000.
        if (IsSingleNodeFetchError(e)) {
            LogSingleNode(u": Detected single-node instance.", 3);
            return true;
        }
        // Any other database error: the fetch size of a single node is accepted by every cluster.
        LogMessage(
            3, TString(u"RedShiftProtocol::IsSingleNode") +
                   u": Unable to determine the node configuration, assuming a single-node instance. Error: " +
                   Messages(e));
        return true;
    } catch (const VeltaraException& e) {
        // DataSourceException is a kind of VeltaraException, so its handler has to stand before
        // this one, or the fetch size error would never be examined.
        LogMessage(
            TString(u"RedShiftProtocol::IsSingleNode") +
            u": Warning - Error trying to determine node configuration. Query failed with exception: " +
            Messages(e) + u".");
        LogSingleNode(u": Defaulting to single-node instance.");
        return true;
    }
}

void RedShiftProtocol::BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts) {
    BuildConnectString(attrs, parts, RedShiftDriverResolver::DriverLocator());
}

// Collects the options in a map, lets the connection extras act on them, and only then writes the
// key and value pairs in a fixed order. The attributes are changed as well: the SSL mode is
// trimmed and those outside the kept list are dropped at the end.
void RedShiftProtocol::BuildConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                          const RedShiftDriverResolver::DriverLocatorInterface& locator) {
    // The attributes that survive RestrictConnectionInfo. The database joins the list further
    // down, after the extras have been processed with it.
    std::vector<TString> kept = {
        TString(DataConnection::attrClass),
        TString(DataConnection::attrServer),
        TString(DataConnection::attrPort),
        TString(DataConnection::attrUsername),
        TString(DataConnection::attrPassword),
        TString(ODBCConstants::attrODBCConnectStringExtras),
        TString(DataConnection::attrProtocolCustomizations),
        SingleNodeAttr(),
        TString(DataConnection::attrSSLMode),
    };
    const TString keyDriver = ODBCConnectStringConstants::KEY_DRIVER;
    const TString sslKey(DataConnection::attrSSLMode);

    const RedShiftDriverResolver::DriverInformation driver =
        RedShiftDriverResolver::GetDriverInformation(locator);
    // Empty, the unknown shape, counts like yes: both give "Fetch" 1000, and another value gives
    // 10000.
    const TString single = LookupString(attrs, SingleNodeAttr());
    // A single-node cluster refuses fetch sizes above 1000; the first session of an unknown shape uses it.
    const bool smallFetch = single.empty() || single == TString(DataConnection::valueYesAttr);
    ConnectionAttributes options = {
        {keyDriver,          driver.name                    },
        {u"BOOLSASCHAR",     u"0"                           },
        {u"UseDeclareFetch", u"1"                           },
        {u"Fetch",           smallFetch ? u"1000" : u"10000"},
    };

    // The SSL mode goes to the driver as the data source sets it: a mode is never weakened.
    TString& sslMode = attrs[sslKey];
    sslMode.Trim();
    options[sslKey] = sslMode.empty() ? TString(DataConnection::valueSSLDefault) : sslMode;
    // A copy taken before the extras are processed, so that a later difference from the map shows
    // that they set a mode of their own.
    const TString sslOption = options[sslKey];

    TString extras = attrs[TString(ODBCConstants::attrODBCConnectStringExtras)];
    if (!extras.empty())
        extras = ODBCProtocol::ProcessConnectionExtras(attrs, options, kept, extras);
    // A mode the extras set replaces the data source's, rather than being lost.
    const TString sslValue = options[sslKey] != sslOption ? options[sslKey] : attrs[sslKey];

    // Formats one pair and appends it, so the order of the calls below is the order in the connect
    // string.
    auto add = [&](const TString& key, const TString& value,
                   const TString& chars = ODBCConnectStringConstants::SPECIAL_CHARS,
                   bool alwaysBrace = false) {
        parts.push_back(ODBCProtocol::FormatKeyValuePair(key, value, chars, alwaysBrace));
    };
    add(keyDriver, u"{" + driver.name + u"}");
    // The Amazon driver is given the server under "Servername", the others under the usual ODBC
    // key.
    add(driver.amazon ? TString(u"Servername") : TString(ODBCConnectStringConstants::KEY_SERVER),
        attrs[TString(DataConnection::attrServer)]);
    // Has to come before RestrictConnectionInfo, or the database would be missing from the
    // attributes that remain.
    kept.push_back(TString(DataConnection::attrDatabase));
    const TString database = attrs[TString(DataConnection::attrDatabase)];
    if (!database.empty())
        add(ODBCConnectStringConstants::KEY_DATABASE, database);
    add(ODBCConnectStringConstants::KEY_PORT, attrs[TString(DataConnection::attrPort)]);
    add(ODBCConnectStringConstants::KEY_UID, attrs[TString(DataConnection::attrUsername)],
        kCredentialSpecialChars);
    // For the Amazon driver the password is put in braces whatever characters it holds; for the
    // others alwaysBrace stays false.
    add(ODBCConnectStringConstants::KEY_PWD, attrs[TString(DataConnection::attrPassword)],
        kCredentialSpecialChars, driver.amazon);
    // Read back from the map rather than written as constants, so a value changed while the extras
    // were processed is the one sent.
    for (const char16_t* key : {u"BOOLSASCHAR", u"UseDeclareFetch", u"Fetch"})
        add(key, options[key]);
    add(sslKey, sslValue);
    if (!extras.empty())
        parts.push_back(extras);

    // Comes last, once the attributes have been read for the connect string.
    Protocol::RestrictConnectionInfo(attrs, kept);
}

// Uses the same builder as the constructor, so normalized attributes get the same trimming and
// restriction as those of a real connection. The cast chooses the two-argument overload.
void RedShiftProtocol::NormalizeConnectionInfo(ConnectionAttributes& attrs) {
    NormalizeWithBuilder(static_cast<ConnectStringBuilder>(&RedShiftProtocol::BuildConnectString), attrs);
}

// Tries three tests in turn: different classes never match, attributes that match as they stand
// do, and otherwise they are compared again without the single-node attribute. A request that
// lacks the attribute can thus match a session whose attributes NewProtocol tuned.
bool RedShiftProtocol::MatchesConnectionAttr(const ConnectionAttributes& a, const ConnectionAttributes& b) {
    const TString classAttr(DataConnection::attrClass);
    if (LookupString(a, classAttr) != LookupString(b, classAttr))
        return false;
    if (ProtocolBase::MatchesConnectionAttr(a, b))
        return true;
    // The cluster's shape is the protocol's own finding, not part of the connection. SSL modes are
    // compared as they are: a session of a weaker mode never stands in for a stronger one.
    ConnectionAttributes left = a, right = b;
    // Erased from copies, because the caller's attributes are const and the session still needs
    // its recorded shape.
    left.erase(SingleNodeAttr());
    right.erase(SingleNodeAttr());
    return ProtocolBase::MatchesConnectionAttr(left, right);
}

void RedShiftProtocol::EnumerateSchemas(const ConnectionAttributes& attrs, std::vector<TString>& schemas) {
    const TString query = u"SELECT DISTINCT nspname FROM pg_namespace ORDER BY 1;";
    LogMessage(TString(u"RedShiftProtocol::EnumerateSchemas") + u": running command " + query +
               u" to enumerate schemas");
    try {
        TupleSourceRef rows = RunQuery(SQLQuery(query, false), {});
        // A null result adds no schemas and does not lead to the ODBC call; only an exception
        // does.
        while (rows && rows->HasMoreTuples())
            schemas.push_back(rows->NextTuple()->GetDataValue(0).GetString());
    } catch (const DataSourceException& e) {
        LogMessage(3, TString(u"RedShiftProtocol::EnumerateSchemas") +
                          u": Warning. Query failed with exception " + Messages(e) + u".");
        ODBCProtocol::EnumerateSchemas(attrs, schemas);
    }
}

// Works in three steps: list the schemas, put them all on the session's search path, then query
// pg_table_def, which shows only tables of schemas on that path. Without the second step, tables
// outside the current path would be missing from the result.
TupleSourceRef RedShiftProtocol::EnumerateTables(const ConnectionAttributes& attrs) {
    const TString method = u"RedShiftProtocol::EnumerateTables";
    std::vector<TString> schemas;
    EnumerateSchemas(attrs, schemas);
    TString path;
    const BaseDialect& dialect = *GetBaseDialect();
    // Puts public in front wherever it occurs in the list: the schemas a, public, b give
    // 'public','a','b'. Quotes inside a name are doubled to keep it a single literal.
    for (const TString& schema : schemas) {
        if (schema.EqualsIgnoreCase(u"public"))
            path = u"'public'" + (path.empty() ? TString() : u"," + path);
        else
            path += (path.empty() ? u"" : u",") + (u"'" + schema.replaced(u"'", u"''") + u"'");
    }
    try {
        RunQuery(SQLQuery(u"SET search_path TO " + path + u";", true), {});
    } catch (const DataSourceException& e) {
        // A failed SET is only logged; the table query still runs, with the search path the
        // session already had.
        LogMessage(3, method + u": Warning. Query failed with exception " + Messages(e) + u".");
    }

    TString query = u"select distinct cast(td.schemaname as varchar), cast(td.tablename as varchar) from "
                    u"pg_table_def td left "
                    u"join pg_class c on td.tablename = c.relname where c.relkind in ('r','v') and "
                    u"has_table_privilege(td.schemaname+'.'+td.tablename,'select')";
    // Schema and table are optional filters: an empty one adds no condition, so with both empty
    // every table and view the query can see is listed.
    const TString schema = LookupString(attrs, TString(DataConnection::attrSchema));
    if (!schema.empty())
        query += u" and td.schemaname = " + dialect.QuoteStringLiteral(schema);
    const TString table = LookupString(attrs, TString(DataConnection::attrTablename));
    if (!table.empty())
        query += u" and td.tablename = " + dialect.QuoteStringLiteral(table);
    LogMessage(method + u": running command " + query + u" to enumerate the table");
    try {
        TupleSourceRef rows = RunQuery(SQLQuery(query, false), {});
        // The names are gathered in full before the result is built, so an error halfway through
        // the rows discards them and the ODBC call answers alone.
        std::vector<QualifiedName> names;
        while (rows && rows->HasMoreTuples()) {
            TupleRef row = rows->NextTuple();
            names.emplace_back(row->GetDataValue(0).GetString(), row->GetDataValue(1).GetString());
        }
        return Protocol::MakeEnumerateTablesTupleSource(names);
    } catch (const DataSourceException& e) {
        LogMessage(3, method + u": Warning. Query failed with exception " + Messages(e) + u".");
        return ODBCProtocol::EnumerateTables(attrs);
    }
}

void RedShiftProtocol::AppendForeignKeyRecords(const TString& args, int count, const TString& table,
                                               const TString& referencedTable,
                                               const TString& referencedSchema, MetadataRecordList& records) {
    // Decodes all the arguments before writing a record, so a row that fails to decode adds
    // nothing rather than part of a key.
    std::vector<TString> arguments;
    TString rest = args;
    for (int k = 0; k < count; ++k) {
        const std::optional<TString> argument = HexDecode(rest);
        if (!argument)
            return;
        arguments.push_back(*argument);
        // Moves past the decoded argument and its terminator, counted in bytes because each byte
        // takes two digits: "ab" is 616200, so 2 * 2 + 2 = 6 digits. After the last argument there
        // is nothing left to move to.
        if (k + 1 < count)
            rest = rest.mid(static_cast<int>(argument->toStdString().size()) * 2 + 2);
    }
    // Each pass takes one column pair: a count of 8 gives the pairs (4, 5) and (6, 7). The bound
    // count - 1 keeps j + 1 inside the list, and a count below 6 gives no record.
    for (int j = 4; j < count - 1; j += 2) {
        MetadataRecord record(MetadataRecord::MC_FOREIGN_KEY, arguments[0], 0, DT_UNKNOWN);
        record.SetLocalName(QualifiedName(std::vector<TString>{referencedSchema, table, arguments[j]}));
        record.SetParentName(
            QualifiedName(std::vector<TString>{referencedSchema, referencedTable, arguments[j + 1]}));
        records.push_back(record);
    }
}

void RedShiftProtocol::ReadForeignKeys(const ConnectionAttributes& attrs, MetadataRecordList& records) {
    const TString method = u"RedShiftProtocol::ReadForeignKeys";
    LogMessage(TFormatString(u"%1 begin").arg(method).ToString());
    // Capability 240 is set by the constructor for PostgreSQL drivers and cleared for the Amazon
    // one, which therefore takes the ODBC catalogue call.
    if (!HasCapability(kCapabilityTriggerForeignKeys)) {
        ODBCProtocol::ReadForeignKeys(attrs, records);
        return;
    }
    try {
        const BaseDialect& dialect = *GetBaseDialect();
        const TString table = LookupString(attrs, TString(DataConnection::attrTablename));
        const TString schema = LookupString(attrs, TString(DataConnection::attrSchema));
        // A foreign key is stored as several triggers. The query takes the insert trigger on the
        // table asked about, pairs it with the update and delete triggers on the referenced table
        // through the shared constraint name, and returns the trigger's arguments, their number,
        // and the referenced table and its schema.
        const TString query =
            u"SELECT pt.tgargs, pt.tgnargs, pc1.relname, pn.nspname\n"
            u"FROM  pg_catalog.pg_class pc, pg_catalog.pg_proc pp1, pg_catalog.pg_proc pp2,\n"
            u"pg_catalog.pg_trigger pt1, pg_catalog.pg_trigger pt2, pg_catalog.pg_proc pp,\n"
            u"pg_catalog.pg_trigger pt, pg_catalog.pg_class pc1, pg_catalog.pg_namespace pn,\n"
            u"pg_catalog.pg_namespace pn1\n"
            u"WHERE pt.tgrelid = pc.oid AND pp.oid = pt.tgfoid AND pt1.tgconstrrelid = pc.oid\n"
            u" AND pp1.oid = pt1.tgfoid AND pt2.tgfoid = pp2.oid AND pt2.tgconstrrelid = pc.oid\n"
            u" AND ((pc.relname= " +
            dialect.QuoteStringLiteral(table) + u") AND (pn1.oid = pc.relnamespace) AND (pn1.nspname = " +
            dialect.QuoteStringLiteral(schema) +
            u")\n"
            u" AND (pp.proname LIKE '%%ins') AND (pp1.proname LIKE '%%upd') AND (pp2.proname LIKE '%%del')\n"
            u" AND (pt1.tgrelid=pt.tgconstrrelid) AND (pt1.tgconstrname=pt.tgconstrname)\n"
            u" AND (pt2.tgrelid=pt.tgconstrrelid) AND (pt2.tgconstrname=pt.tgconstrname)\n"
            u" AND (pt.tgconstrrelid=pc1.oid) AND (pc1.relnamespace=pn.oid));";
        TupleSourceRef rows = RunQuery(SQLQuery(query, false), {});
        while (rows && rows->HasMoreTuples()) {
            TupleRef row = rows->NextTuple();
            // The referencing table is the one asked about; the referenced table and schema come
            // from the row.
            AppendForeignKeyRecords(
                row->GetDataValue(0).GetString(), static_cast<int>(row->GetDataValue(1).GetInt()), table,
                row->GetDataValue(2).GetString(), row->GetDataValue(3).GetString(), records);
        }
    } catch (const VeltaraException& e) {
        // Catches the wider VeltaraException, so failures other than database errors lead to the
        // ODBC call too.
        LogMessage(3, TFormatString(u"%1 Received exception:%2").arg(method).arg(Messages(e)).ToString());
        LogMessage(3, TFormatString(u"%1 System catalog query failed. Trying again using ODBC API call.")
                          .arg(method)
                          .ToString());
        ODBCProtocol::ReadForeignKeys(attrs, records);
    }
}

void RedShiftProtocol::SetAllowableCustomizations() {
    SQLODBCProtocol::SetAllowableCustomizations();
    // Permits capability 323 as a customization, the setting with which IsSingleNode can be forced
    // to answer true without a probe.
    AddAllowableCustomization(kCapabilitySingleNode);
}

void RedShiftProtocol::ReadMetadataImpl(const ConnectionAttributes& attrs, MetadataRecordList& records) {
    SQLODBCProtocol::ReadMetadataImpl(attrs, records);
    // The data layer keeps no metadata rewriter: the records stay as the driver described them.
    LogMessage(TString(u"RedShiftProtocol::ReadMetadataImpl") + u": SQLMetadataRewriter not found.");
}
