/*
 * Opens and runs an ODBC session to a MySQL-family server and adjusts what the driver reports
 * about columns and keys. Construction passes a connector's connect-string builder through
 * thread-local slots, because the base class needs it before the derived members exist; then the
 * driver version is checked and capabilities are set. InitSession obtains the connection id, on
 * which both the GUID prefix and the temporary-table clean-up depend. The certificate file written
 * while the connect string is built belongs first to a PendingConnect and then to the protocol,
 * whose destructor removes it. Static helpers build connect strings, choose drivers, and create or
 * drop databases over a protocol of their own.
 */
#include "connectors/mysql/MySQLBaseODBCProtocol.h"

#include "connectors/mysql/MySQLBase4Dialect.h"
#include "connectors/mysql/MySQLRemoteTypes.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLQuery.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "platform/zynmixins/ODBCResultReader.h"
#include "platform/zynmixins/ODBCStatement.h"
#include "platform/zynmixins/ODBCTupleSource.h"
#include "platform/zynsys/TSystem.h"

#include <fstream>

namespace {

constexpr const char16_t* kConstructor = u"MySQLBaseODBCProtocol::MySQLBaseODBCProtocol";
constexpr const char16_t* kDestructor = u"MySQLBaseODBCProtocol::~MySQLBaseODBCProtocol";

// Protocol capabilities every MySQL session has, and those of drivers before 5.1.
constexpr std::pair<int, bool> kCapabilities[] = {
    {157, false},
    {153, false},
    {151, true },
    {236, true },
    {72,  true },
    {242, true }
};
constexpr int kOldDriverCapabilities[] = {208, 226, 227, 224};

// The driver's option bit 20: result sets are not cached in the client.
constexpr const char16_t* kOptionNoCache = u"1048576";

// A small block: describing a query reads no rows.
constexpr std::size_t kDescribeBlockBytes = 1 << 16;

VersionNumber ParseVersion(const TString& text) {
    return VersionNumber(text, u'.', u'-');
}

// Gives null when the selected dialect does not derive from MySQLBase4Dialect. Callers must test
// for that before they quote names or format statements.
const MySQLBase4Dialect* MySQLDialectOf(const IProtocol& protocol) {
    return dynamic_cast<const MySQLBase4Dialect*>(protocol.GetBaseDialect());
}

// The result starts with a space, so attributes can be appended directly to an element name.
// Values stand in single quotes, which is why the apostrophe is escaped and the double quote is
// not.
TString XmlAttribute(const TString& name, const TString& value) {
    TString escaped = value;
    // The ampersand has to go first. If it came after the apostrophe, the value it's would become
    // it&amp;apos;s instead of it&apos;s.
    escaped.Replace(u"&", u"&amp;");
    escaped.Replace(u"'", u"&apos;");
    escaped.Replace(u"<", u"&lt;");
    return u" " + name + u"='" + escaped + u"'";
}

// The decimal digits of an ODBC integer type.
int IntegerPrecision(SQLSMALLINT sqlType, bool isUnsigned) {
    // Signedness changes the digit count only for 64 bits: 9223372036854775807 has 19 digits and
    // 18446744073709551615 has 20. For the smaller types both maxima are equally long, for example
    // 2147483647 and 4294967295 with 10, or 127 and 255 with 3. An unlisted type gets the widest
    // answer.
    switch (sqlType) {
    case SQL_BIGINT:
        return isUnsigned ? 20 : 19;
    case SQL_INTEGER:
        return 10;
    case SQL_SMALLINT:
        return 5;
    case SQL_TINYINT:
        return 3;
    default:
        return isUnsigned ? 20 : 19;
    }
}

TString TextOf(const DataValue& value) {
    return value.IsNull() ? TString() : value.GetString();
}

} // namespace

// Holds what must outlive the base class constructor: the builder to run and the path it fills. A
// constructor that throws never gets its own destructor run, so this object removes the
// certificate file on that route.
struct MySQLBaseODBCProtocol::PendingConnect {
    explicit PendingConnect(MySQLBaseODBCProtocol::ConnectStringBuilder b) : builder(b) {}
    // A certificate file of a protocol that was not made is removed.
    ~PendingConnect() {
        if (!released && !certificate.IsEmpty())
            RemovePath(certificate);
    }

    MySQLBaseODBCProtocol::ConnectStringBuilder builder;
    TPath certificate;
    // Set once the base class is constructed, so the exception handler can tell a failed connect
    // from a later refusal.
    bool connected = false;
    // Set when the protocol has taken over the certificate file. From then on the destructor here
    // leaves the file alone.
    bool released = false;
};

namespace {

// The connect of the protocol being made on this thread: the base class runs the builder while it is
// constructed, before the protocol's own members exist.
thread_local MySQLBaseODBCProtocol::ConnectStringBuilder t_builder = nullptr;
thread_local TPath* t_certificate = nullptr;

// Runs as the base class's plain function pointer, which has no room for a certificate path. It
// therefore picks up the real builder and the path from the thread-local slots and calls it with
// all three arguments.
void BuildPendingConnectString(ConnectionAttributes& attrs, std::vector<TString>& parts) {
    MySQLBaseODBCProtocol::ConnectStringBuilder builder = t_builder;
    TPath* certificate = t_certificate;
    // The slots are emptied before the builder runs, so neither a protocol made inside it nor a
    // later call on this thread can pick up this connect's values.
    t_builder = nullptr;
    t_certificate = nullptr;
    if (builder)
        builder(attrs, parts, certificate);
}

// Called while the base class's arguments are evaluated, so the slots are filled just before the
// base constructor starts. The certificate pointer must stay valid until the builder has run; the
// shared PendingConnect sees to that.
SQLODBCProtocol::ConnectStringBuilder Install(MySQLBaseODBCProtocol::ConnectStringBuilder builder,
                                              TPath* certificate) {
    t_builder = builder;
    t_certificate = certificate;
    return &BuildPendingConnectString;
}

} // namespace

// Delegates so that the PendingConnect exists before the base class is initialised. The private
// constructor holds it as a parameter, which keeps it alive through the body and the exception
// handler.
MySQLBaseODBCProtocol::MySQLBaseODBCProtocol(const ConnectionAttributes& attrs, ConnectStringBuilder builder)
    : MySQLBaseODBCProtocol(attrs, std::make_shared<PendingConnect>(builder)) {}

MySQLBaseODBCProtocol::MySQLBaseODBCProtocol(const ConnectionAttributes& attrs,
                                             std::shared_ptr<PendingConnect> pending) try
    : SQLODBCProtocol(attrs, Install(pending->builder, &pending->certificate)) {
    pending->connected = true;
    // Reads the path only now, because the builder filled it during base construction. It is empty
    // when no certificate was written.
    m_sslCertPath = pending->certificate;
    for (const auto& [capability, on] : kCapabilities)
        SetCapability(capability, on);

    const VersionNumber driverVersion = ParseVersion(GetDriverVersionString());
    // The version is known only after connecting, so a driver that is too old is refused on an
    // open connection. As released is still false, the certificate file is removed as well.
    if (driverVersion.compare(MySQLConstants::sDriverVersionMinimum_3_51) < 0)
        throw DataSourceException(LookupTFmtStr(2956).arg(GetDriverVersionString()).ToString(),
                                  DataSourceExceptionType::NoDriver);
    // A 3.51 driver passes the minimum but lands here: it loses query cancelling and gains the
    // extra capabilities. A 5.1 or 5.3 driver takes the other branch.
    if (driverVersion.compare(MySQLConstants::sDriverVersionFamily_5_1) < 0) {
        m_canCancel = false;
        for (int capability : kOldDriverCapabilities)
            SetCapability(capability, true);
    } else {
        m_canCancel = true;
    }
    LogConnection();
    SetGUIDPrefix(TString());
    // This stays the last step. Anything that throws before it leaves the file with the
    // PendingConnect; after it, the protocol's destructor is in charge.
    pending->released = true;
} catch (const DataSourceException&) {
    // Reaching the end of a constructor's function-try-block rethrows the exception, so the caller
    // still sees it. The message is kept for real connect failures; an outdated driver has already
    // set connected.
    if (!pending->connected)
        LogMessage(3, TString(kConstructor) + u": Unable to connect to the datasource via ODBC.");
}

MySQLBaseODBCProtocol::~MySQLBaseODBCProtocol() {
    // Nothing may leave the destructor, since an exception escaping it would end the process.
    // Failures are therefore only logged.
    try {
        PurgeCachedData();
        if (!m_sslCertPath.IsEmpty())
            RemovePath(m_sslCertPath);
    } catch (const VeltaraException& e) {
        LogMessage(3, TString(kDestructor) + u" : VeltaraException - " + e.GetConcatenatedMessages());
    } catch (...) {
        LogMessage(3, TString(kDestructor) + u" : Generic VeltaraException");
    }
}

// Both versions are parsed and the dialect is looked up on each call; nothing is cached here.
const BaseDialect* MySQLBaseODBCProtocol::GetBaseDialect() const {
    const VersionNumber driverVersion = ParseVersion(GetDriverVersionString());
    // Without a registered selector the class's 4.0 dialect, as a connection of the class starts with.
    return BaseDialect::GetDialect(
        GetConnectionAttributes(), ParseVersion(GetServerVersionString()), &driverVersion,
        MySQLBase4Dialect::Singleton(GetConnectionAttribute(TString(DataConnection::attrClass))));
}

// The order matters: the character set comes before the other statements, and the connection id
// must be stored before CleanupTempTables, which does nothing without it. The base class's start
// runs last.
void MySQLBaseODBCProtocol::InitSession() {
    const VersionNumber serverVersion = ParseVersion(GetServerVersionString());
    const VersionNumber driverVersion = ParseVersion(GetDriverVersionString());
    // Both conditions must hold: a server from 4.1 on and a driver below 5.1. A 5.1 or later
    // driver gets no SET NAMES from here.
    if (serverVersion.compare(MySQLConstants::sVersion41) >= 0 &&
        driverVersion.compare(MySQLConstants::sDriverVersionFamily_5_1) < 0)
        ExecuteSQLImmediate(u"SET NAMES 'utf8'");

    std::int64_t id = 0;
    bool found = false;
    {
        // Read and released before the next statement: the driver streams results.
        TupleSourceRef rows = RunQuery(SQLQuery(u"SELECT CONNECTION_ID()", false), {});
        if (rows && rows->HasMoreTuples())
            if (TupleRef row = rows->NextTuple(); row && row->GetCount() > 0) {
                id = row->GetDataValue(0).GetInt();
                found = true;
            }
        if (rows)
            rows->Shutdown();
    }
    if (found) {
        // The id is kept as decimal text, because the clean-up uses it in table-name prefixes.
        m_sessionId = TString::Format(u"%lld", static_cast<long long>(id));
        LogMessage(u"MySQLBaseODBCProtocol::InitSession: CONNECTION_ID: " + m_sessionId);
        SetSessionID(m_sessionId);
    } else {
        LogMessage(3, u"MySQLBaseODBCProtocol::InitSession: Unable to determine the session ID.");
    }
    // The prefix has the id in hexadecimal, padded to at least eight digits: connection 25 gives
    // sid_00000019_. With no id, or an id of zero, the empty prefix set by the constructor stays.
    if (id != 0)
        SetGUIDPrefix(TString::Format(u"sid_%08llX_", static_cast<unsigned long long>(id)));

    CleanupTempTables();
    SQLODBCProtocol::InitSession();
}

// Server connection ids can come round again, so tables bearing this id may stem from an earlier
// session. Matching goes by name prefix, and a table that cannot be dropped does not stop the
// session from starting.
void MySQLBaseODBCProtocol::CleanupTempTables() {
    const TString classAttr = GetConnectionAttribute(TString(DataConnection::attrClass));
    const TString database = GetConnectionAttribute(TString(DataConnection::attrDatabase));
    // For this one class a connection without a database skips the clean-up. Other classes carry
    // on even when the database is empty.
    if (classAttr == TString(MySQLConstants::valueClassAttr) && database.empty())
        return;
    // An empty id would leave a prefix that no longer singles out one session.
    if (m_sessionId.empty())
        return;
    const MySQLBase4Dialect* dialect = MySQLDialectOf(*this);
    if (!dialect)
        return;
    // With the separator that follows the id in this session's names: session 25 must not take the
    // tables of sessions 255 or 2551.
    const TString prefix = dialect->MangleIdentifier(u"#Veltara_" + m_sessionId + u"_");

    // Works on a copy without the schema attribute, so the listing is not narrowed by it and the
    // connection's own attributes stay as they are.
    ConnectionAttributes filter = GetConnectionAttributes();
    filter.erase(TString(DataConnection::attrSchema));
    std::vector<QualifiedName> tables;
    try {
        EnumerateTables(filter, tables, true);
    } catch (const DataSourceException&) {
        // Without a table list there is nothing to drop, so the clean-up gives up quietly and
        // InitSession goes on.
        return;
    }
    for (const QualifiedName& table : tables) {
        const TString leaf = table.GetLeafValue();
        // The listing can include ordinary user tables; this test is what keeps them from being
        // dropped. For session 25 the name being matched is the mangled form of #Veltara_25_.
        if (!leaf.startsWith(prefix))
            continue;
        LogMessage(u"MySQLBaseODBCProtocol::CleanupTempTables:  Removing temp table '" + leaf + u"'");
        const TString quoted = dialect->QuoteIdentifier(table);
        // The try block sits inside the loop, so one failed drop does not keep the remaining
        // tables from being handled.
        try {
            for (const TString& statement : dialect->FormatDropTable(quoted.c_str()))
                ExecuteSQLImmediate(statement);
        } catch (const DataSourceException&) {
            // A table that could not be dropped is handed to AddTempTable under its full, unquoted
            // name.
            AddTempTable(table.GetFullValue());
        }
    }
}

// Each record describes one column of a key, so a key over two columns yields two records with the
// same constraint name and different ordinals.
void MySQLBaseODBCProtocol::ReadForeignKeys(const ConnectionAttributes& attrs, MetadataRecordList& records) {
    const ConnectionAttributes copy = attrs;
    const MySQLBase4Dialect* dialect = MySQLDialectOf(*this);
    if (dialect && ParseVersion(GetServerVersionString()).compare(MySQLConstants::sVersion50) >= 0) {
        try {
            const TString table = LookupString(copy, TString(DataConnection::attrTablename));
            // The rows below are read by position, so the select list and the GetDataValue indexes
            // must change together: 0 is the column, 1 and 2 the referenced table and column, 3
            // the ordinal, 4 the constraint. Table and database names go in as quoted literals.
            const TString sql = TString::Format(
                u"SELECT COLUMN_NAME,\n REFERENCED_TABLE_NAME,\n REFERENCED_COLUMN_NAME,\n "
                u"ORDINAL_POSITION,\n CONSTRAINT_NAME\nFROM information_schema.KEY_COLUMN_USAGE\n"
                u"WHERE REFERENCED_TABLE_NAME IS NOT NULL\n AND TABLE_NAME = %s\n AND "
                u"TABLE_SCHEMA = %s",
                dialect->QuoteStringLiteral(table),
                dialect->QuoteStringLiteral(LookupString(copy, TString(DataConnection::attrDatabase))));
            TupleSourceRef rows = RunQuery(SQLQuery(sql, false), {});
            // The log shows the connection without any secret.
            TString open = u"<foreignkeys";
            for (const auto& [key, value] : Protocol::GetConnectionPropertiesWithoutPassword(copy))
                open += XmlAttribute(key, value);
            LogMessage(open + u">");
            while (rows && rows->HasMoreTuples()) {
                const TupleRef row = rows->NextTuple();
                if (!row)
                    break;
                MetadataRecord key(MetadataRecord::MC_FOREIGN_KEY, TextOf(row->GetDataValue(4)), 0,
                                   DT_UNKNOWN);
                key.SetLocalName(QualifiedName(table, TextOf(row->GetDataValue(0))));
                key.SetParentName(QualifiedName(TextOf(row->GetDataValue(1)), TextOf(row->GetDataValue(2))));
                key.SetOrdinal(static_cast<int>(row->GetDataValue(3).GetInt()));
                LogMessage(u"  <column" + XmlAttribute(u"name", key.GetLocalName().GetFullValue()) +
                           XmlAttribute(u"parent", key.GetParentName().GetFullValue()) +
                           XmlAttribute(u"count", TString::number(key.GetOrdinal())) + u" />");
                records.push_back(std::move(key));
            }
            LogMessage(u"</foreignkeys>");
            // Returning here keeps the driver's catalogue from adding the same keys again. This
            // also holds when the query succeeds without finding a key.
            return;
        } catch (const VeltaraException& e) {
            LogMessage(3, u"MySQLBaseODBCProtocol::ReadForeignKeys: " + e.GetConcatenatedMessages());
        }
    }
    // Driver records go into a separate list first, so the name correction touches only them and
    // not what the caller already had in records.
    MetadataRecordList fromDriver;
    ODBCProtocol::ReadForeignKeys(copy, fromDriver);
    for (MetadataRecord& key : fromDriver) {
        std::vector<TString> parts = key.GetParentName().GetParts();
        // Only the last part of the parent name is unquoted: `id` has length 4, and mid(1, 2)
        // gives id. The length test keeps a lone backquote from producing a negative length.
        if (!parts.empty() && parts.back().startsWith(u"`") && parts.back().GetLength() >= 2) {
            parts.back() = parts.back().mid(1, parts.back().GetLength() - 2);
            key.SetParentName(QualifiedName(std::move(parts)));
        }
        records.push_back(std::move(key));
    }
}

// Executes the query text itself and describes its result set, so the text must be one the server
// can run. Columns are appended to the caller's list only after the description has succeeded.
void MySQLBaseODBCProtocol::ReadMetadata(const TString& selectText, MetadataRecordList& columns) {
    LogCommand(selectText);
    ODBCStatement statement(GetConnection());
    statement.ExecDirect(selectText);
    MetadataRecordList described;
    {
        ODBCResultReader reader(statement, kDescribeBlockBytes);
        described = ODBCTupleSource::ColumnsOf(reader);
        // Integer columns carry the digits of their type, so the connection can tell which values fit
        // 64 bits: the driver's column size is a display width, its unsigned flag is what counts.
        for (std::size_t i = 0; i < described.size() && i < reader.Columns().size(); ++i)
            if (reader.Columns()[i].kind == ODBCResultReader::Kind::Int) {
                // Starts as signed, so a column whose flag the driver does not fill in counts as
                // signed. ODBC numbers columns from 1, hence i + 1 in the call.
                SQLLEN isUnsigned = SQL_FALSE;
                SQLColAttributeW(statement.Handle(), static_cast<SQLUSMALLINT>(i + 1), SQL_DESC_UNSIGNED,
                                 nullptr, 0, nullptr, &isUnsigned);
                described[i].SetPrecision(
                    IntegerPrecision(reader.Columns()[i].sqlType, isUnsigned == SQL_TRUE));
                // The scale of zero also protects the precision just set, because the next loop
                // clears a precision that has no scale.
                described[i].SetScale(0);
            }
    }
    for (MetadataRecord& record : described) {
        if (record.HasPrecision() && !record.HasScale())
            record.ClearPrecision();
        if (MySQLRemoteTypes::IsBytes(record.GetRemoteType()))
            record.SetCollation(GetBinaryCollation());
        columns.push_back(std::move(record));
    }
}

void MySQLBaseODBCProtocol::ReadMetadataImpl(const ConnectionAttributes& attrs, MetadataRecordList& records) {
    // Remembers where the base class starts appending, so records already in the caller's list
    // keep their collation.
    const std::size_t first = records.size();
    SQLODBCProtocol::ReadMetadataImpl(attrs, records);
    for (std::size_t i = first; i < records.size(); ++i)
        if (MySQLRemoteTypes::IsBytes(records[i].GetRemoteType()))
            records[i].SetCollation(GetBinaryCollation());
}

// The caller owns the returned file and has to remove it; for a protocol, PendingConnect or the
// destructor does so. A failure is logged in detail and then replaced by a general connection
// error.
TPath MySQLBaseODBCProtocol::CreateSSLCertFile(const ConnectionAttributes& attrs) {
    const TString mode = LookupString(attrs, TString(DataConnection::attrSSLMode));
    const TString certificate = LookupString(attrs, TString(DataConnection::attrSSLCert));
    if (mode.empty() || certificate.empty())
        return {};
    try {
        TempFileProperties properties;
        properties.extension = u"crt";
        const TString name = GenerateTempFileName(properties);
        if (name.empty())
            throw VeltaraException(u"Failed to generate temp certificate file name.");
        const TPath path(name);
        {
            // Binary mode writes the certificate's bytes unchanged, without newline translation.
            std::ofstream out(path.GetStdPath(), std::ios::binary | std::ios::trunc);
            const std::string bytes = certificate.toStdString();
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Closing flushes the buffer, so a full disk may show only here. The stream is
            // therefore tested after the close, and a partly written file is removed before the
            // error is raised.
            out.close();
            if (!out) {
                RemovePath(path);
                throw VeltaraException(u"Failed to write the certificate to " + path.NativeString());
            }
        }
        return path;
    } catch (const VeltaraException& e) {
        LogMessage(4, TString::Format(
                          u"%s: Failed to create temporary SSL Certificate file. Aborting. Error: %s",
                          TString(u"MySQLBaseODBCProtocol::CreateSSLCertFile"), e.GetConcatenatedMessages()));
        throw DataSourceException(LookupTStr(4130), DataSourceExceptionType::UnableToConnect);
    }
}

void MySQLBaseODBCProtocol::CreateDatabase(const ConnectionAttributes& attrs, const Collation&) {
    // The database does not exist yet, so the connection is opened without naming it. The
    // statement is still formatted from the full attributes, which hold the name.
    ConnectionAttributes withoutDatabase = attrs;
    withoutDatabase.erase(TString(DataConnection::attrDatabase));
    const ProtocolRef protocol = Protocol::ConstructProtocol(withoutDatabase);
    const MySQLBase4Dialect* dialect = MySQLDialectOf(*protocol);
    const TString statement = dialect ? dialect->FormatCreateDatabase(attrs) : TString();
    // Covers both a dialect outside the MySQL family and one that produced no statement.
    if (statement.empty())
        throw DataSourceException(LookupTStr(6004));
    protocol->RunQuery(SQLQuery(statement, true), {});
    TSystem::Sleep(1000);
}

// Unlike creation, this connects with the attributes unchanged, including the database about to be
// dropped.
void MySQLBaseODBCProtocol::DeleteDatabase(const ConnectionAttributes& attrs) {
    const ProtocolRef protocol = Protocol::ConstructProtocol(attrs);
    const MySQLBase4Dialect* dialect = MySQLDialectOf(*protocol);
    const TString statement = dialect ? dialect->FormatDropDatabase(attrs) : TString();
    if (statement.empty())
        throw DataSourceException(LookupTStr(6005));
    protocol->RunQuery(SQLQuery(statement, true), {});
}

// This list does two jobs in BuildConnectStringParts: each name is given an entry in the map, and
// at the end the map is restricted by it. An attribute a connector needs later must be listed
// here.
std::vector<TString> MySQLBaseODBCProtocol::KnownAttributes() {
    return {
        TString(DataConnection::attrClass),
        TString(DataConnection::attrServer),
        TString(DataConnection::attrDatabase),
        TString(DataConnection::attrUsername),
        TString(DataConnection::attrPassword),
        TString(DataConnection::attrPort),
        TString(DataConnection::attrExpectedDriverVersion),
        TString(DataConnection::attrNativeODBCProtocol),
        TString(ODBCConstants::attrODBCConnectStringExtras),
        TString(DataConnection::attrProtocolCustomizations),
        TString(DataConnection::attrSourceCharset),
        TString(DataConnection::attrSSLCert),
        TString(DataConnection::attrSSLMode),
    };
}

void MySQLBaseODBCProtocol::BuildConnectStringParts(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                                    TPath* sslCertPath, const TString& driverName) {
    std::vector<TString> known = KnownAttributes();
    // Indexing inserts an empty value for a missing attribute, so afterwards the map has an entry
    // for each known name.
    for (const TString& key : known)
        attrs[key];
    // Writes the file before any part is built, because the sslca entry below needs its path. An
    // exception here leaves parts untouched.
    if (sslCertPath)
        *sslCertPath = CreateSSLCertFile(attrs);

    const TString keyDriver = ODBCConnectStringConstants::KEY_DRIVER;
    ConnectionAttributes defaults = {
        {keyDriver, TString::Format(u"{%s}", driverName)},
        {u"DESC",         u""                         },
        {u"SOCKET",         u""},
        {u"STMT",         u""                           },
        {u"OPTION",         kOptionNoCache},
    };
    // A reference into the map, so the processed extras replace the original text there as well.
    // The defaults are handed to the same call and read only afterwards.
    TString& extras = attrs[TString(ODBCConstants::attrODBCConnectStringExtras)];
    if (!extras.empty())
        extras = ODBCProtocol::ProcessConnectionExtras(attrs, defaults, known, extras);
    const TString processed = extras;

    const TString special = ODBCConnectStringConstants::SPECIAL_CHARS;
    auto add = [&](const TString& key, const TString& value) {
        parts.push_back(ODBCProtocol::FormatKeyValuePair(key, value, special, false));
    };
    // The driver options go only with a value: MariaDB Connector/ODBC takes an empty SOCKET as a
    // request for the local socket, and an empty STMT as a statement to run.
    auto addOption = [&](const TString& key) {
        if (!defaults[key].empty())
            add(key, defaults[key]);
    };
    add(keyDriver, defaults[keyDriver]);
    addOption(u"DESC");
    add(ODBCConnectStringConstants::KEY_DATABASE, attrs[TString(DataConnection::attrDatabase)]);
    add(ODBCConnectStringConstants::KEY_SERVER, attrs[TString(DataConnection::attrServer)]);
    add(ODBCConnectStringConstants::KEY_UID, attrs[TString(DataConnection::attrUsername)]);
    add(u"PASSWORD", attrs[TString(DataConnection::attrPassword)]);
    add(ODBCConnectStringConstants::KEY_PORT, attrs[TString(DataConnection::attrPort)]);
    addOption(u"SOCKET");
    addOption(u"OPTION");
    addOption(u"STMT");
    const TString& sslMode = attrs[TString(DataConnection::attrSSLMode)];
    // All three are needed: a mode, a caller that asked for a file, and a certificate that was
    // written. NormalizeWith passes a null path and so gets no SSL entries.
    if (!sslMode.empty() && sslCertPath && !sslCertPath->IsEmpty()) {
        add(u"sslca", sslCertPath->NativeString());
        if (sslMode == TString(DataConnection::valueSSLVerify))
            add(u"sslverify", u"1");
    }
    // The processed extras are already connect-string text, so they go in as they are, without key
    // and value formatting.
    if (!processed.empty())
        parts.push_back(processed);

    // Done last, since the parts above are still read from the map.
    Protocol::RestrictConnectionInfo(attrs, known);
}

// Runs the builder only for its changes to attrs. The builder must accept a null certificate path,
// and no file is created.
void MySQLBaseODBCProtocol::NormalizeWith(ConnectionAttributes& attrs, ConnectStringBuilder builder) {
    std::vector<TString> parts;
    builder(attrs, parts, nullptr);
    // The parts hold the password.
    for (TString& part : parts)
        WipeTString(part);
}

// The set is built anew for each call, so a caller may change its copy freely.
DataConnectionDiagnostics::DriverSet MySQLBaseODBCProtocol::KnownDrivers(bool withDriver351) {
    DataConnectionDiagnostics::DriverSet drivers;
    if (withDriver351)
        drivers.insert({u"MySQL ODBC 3.51 Driver", VersionNumber(3, 51, 0), 2});
    drivers.insert({u"MySQL ODBC 5.1 Driver", VersionNumber(5, 1, 0), 2});
    drivers.insert({u"MySQL ODBC 5.2w Driver", VersionNumber(5, 2, 0), 2});
    drivers.insert({u"MySQL ODBC 5.3 Unicode Driver", VersionNumber(5, 3, 0), 2});
    return drivers;
}

TString MySQLBaseODBCProtocol::ChooseDriver(ConnectionAttributes& attrs, DriverLocator locate) {
    const TString expected = attrs[TString(DataConnection::attrExpectedDriverVersion)];
    // A set attribute is returned as the driver name without calling the locator, so nothing here
    // checks that such a driver is installed.
    if (!expected.empty())
        return expected;
    VersionNumber version;
    return locate(version, attrs).first;
}

// Asks the locator directly and keeps only the second half of its answer; the version it fills in
// is dropped.
DriverBitness MySQLBaseODBCProtocol::LocatedBitness(const ConnectionAttributes& attrs, DriverLocator locate) {
    VersionNumber version;
    return locate(version, attrs).second;
}
