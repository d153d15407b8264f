/*
 * Opens SQLite databases and runs SQL on them, turning SQLite's errors into DataSourceException.
 * Open picks the flags, OpenWith makes and configures the handle, and the object then owns it
 * until the destructor closes it. Execute runs text directly, while Prepare hands out a statement
 * that keeps the database alive. Both report failure through ThrowError, which reads the error
 * still stored on the connection, so nothing else may run on that connection in between.
 */
#include "platform/zyndata/DataEngineDatabase.h"

#include "platform/zyncore/Log.h"
#include "platform/zyncore/QuotedText.h"
#include "platform/zyndata/DataEngineFunctions.h"
#include "platform/zyndata/DataSourceException.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Keeps only the low byte, which is the primary code inside an extended one: SQLITE_CANTOPEN_ISDIR
// is 526, and 526 & 0xFF is 14, SQLITE_CANTOPEN. A missing table, a missing column and bad syntax
// arrive as the generic SQLITE_ERROR, so they are told apart by SQLite's message text.
DataSourceExceptionType TypeOfError(int code, const TString& message) {
    switch (code & 0xFF) {
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
        return DataSourceExceptionType::UnableToConnect;
    case SQLITE_FULL:
    case SQLITE_NOMEM:
        return DataSourceExceptionType::InsufficientResources;
    case SQLITE_INTERRUPT:
        return DataSourceExceptionType::Cancelled;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return DataSourceExceptionType::InsufficientPermissions;
    default:
        break;
    }
    if (message.startsWith(u"no such table"))
        return DataSourceExceptionType::TableNotFound;
    if (message.startsWith(u"no such column"))
        return DataSourceExceptionType::UnknownColumn;
    if (message.contains(u"syntax error") || message.startsWith(u"no such function"))
        return DataSourceExceptionType::InvalidQuery;
    return DataSourceExceptionType::General;
}

// Settings of every connection. The files may come from a server, so the schema is not trusted to
// run functions with side effects, and defensive mode refuses writes that could corrupt the file.
void Configure(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_extended_result_codes(db, 1);
    // A lock held by another connection is waited for up to five seconds before SQLITE_BUSY comes
    // back.
    sqlite3_busy_timeout(db, 5000);
    RegisterDataEngineFunctions(db);
}

} // namespace

RefCntPtr<DataEngineDatabase> DataEngineDatabase::Open(const TString& path, OpenMode mode) {
    if (path.empty())
        DataSourceException(u"No data engine file was given", DataSourceExceptionType::UnableToConnect)
            .Throw();
    // Without SQLite's own mutex, two threads must not use the connection at once.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::Create: {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // SQLite would create the file 0644 under the umask; the cache and extracts hold user data.
        const std::string native = path.toStdString();
        // Neither O_EXCL nor O_TRUNC is given, so an existing file keeps its content and mode; a
        // new one stays empty, which SQLite accepts as an empty database.
        const int fd = ::open(native.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0)
            DataSourceException(TString::Format(u"Cannot create the data engine file %s: %s", path,
                                                TString::fromUtf8(std::strerror(errno))),
                                DataSourceExceptionType::UnableToConnect)
                .Throw();
        ::close(fd);
        break;
    }
    }
    return OpenWith(path, flags);
}

RefCntPtr<DataEngineDatabase> DataEngineDatabase::OpenInMemory() {
    return OpenWith(u":memory:",
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_MEMORY);
}

RefCntPtr<DataEngineDatabase> DataEngineDatabase::OpenWith(const TString& path, int flags) {
    sqlite3* db = nullptr;
    std::string native = path.toStdString();
    // Debian's SQLite reads "file:" names as URIs with options, and ":memory:" as no file at all; a
    // file name must only ever name a file.
    if (!(flags & SQLITE_OPEN_MEMORY) && (native.rfind("file:", 0) == 0 || native.rfind(':', 0) == 0))
        native.insert(0, "./");
    const int rc = sqlite3_open_v2(native.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message lives in the handle, so it is copied before the close. SQLite leaves the
        // handle null only when it could not allocate one.
        const TString message = db ? TString::fromUtf8(sqlite3_errmsg(db)) : TString(u"out of memory");
        sqlite3_close(db);
        DataSourceException(TString::Format(u"Cannot open the data engine file %s: %s", path, message),
                            DataSourceExceptionType::UnableToConnect)
            .Throw();
    }
    Configure(db);
    // From here the object owns the handle, so the throw below closes it through the destructor.
    RefCntPtr<DataEngineDatabase> result(
        new DataEngineDatabase(db, (flags & SQLITE_OPEN_MEMORY) ? TString() : path));
    // Reading the schema now turns a file that is no database into an open failure, not a query one.
    if (!(flags & SQLITE_OPEN_MEMORY)) {
        const int check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        if (check != SQLITE_OK)
            DataSourceException(TString::Format(u"Cannot open the data engine file %s: %s", path,
                                                TString::fromUtf8(sqlite3_errmsg(db))),
                                DataSourceExceptionType::UnableToConnect)
                .Throw();
    }
    return result;
}

DataEngineDatabase::~DataEngineDatabase() {
    // Statements hold a reference to the database, so none is left; close_v2 would wait for them.
    if (sqlite3_close_v2(m_db) != SQLITE_OK)
        LogMessage(3, u"DataEngineDatabase: closing failed: " + TString::fromUtf8(sqlite3_errmsg(m_db)));
}

// Statements before the failing one keep their effect unless the caller opened a transaction.
void DataEngineDatabase::Execute(const TString& sql) {
    const std::string utf8 = sql.toStdString();
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, utf8.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // This copy of the message is freed unread, because ThrowError takes the text from the
        // connection.
        sqlite3_free(error);
        ThrowError(u"running", sql);
    }
}

DataEngineStatement DataEngineDatabase::Prepare(const TString& sql) {
    sqlite3_stmt* st = nullptr;
    const void* tail = nullptr;
    const int bytes = static_cast<int>(sql.size() * sizeof(char16_t));
    if (sqlite3_prepare16_v2(m_db, sql.data(), bytes, &st, &tail) != SQLITE_OK)
        ThrowError(u"preparing", sql);
    // Empty text or a lone comment prepares without error but yields no statement.
    if (!st)
        DataSourceException(u"The query holds no statement", DataSourceExceptionType::InvalidQuery).Throw();
    // A second statement after the first would be silently skipped; refuse it instead.
    const auto* rest = static_cast<const char16_t*>(tail);
    const char16_t* end = sql.data() + sql.size();
    // The tail points into sql's own buffer, just past the first statement. "SELECT 1;" leaves
    // nothing to scan, while "SELECT 1; SELECT 2" stops at the second SELECT.
    for (; rest && rest < end; ++rest) {
        if (!TString::isSpace(*rest) && *rest != u';') {
            // No DataEngineStatement owns it yet, so it must be finalised by hand before the
            // throw.
            sqlite3_finalize(st);
            DataSourceException e(u"The query holds more than one statement",
                                  DataSourceExceptionType::InvalidQuery);
            e.SetQueryString(sql);
            e.Throw();
        }
    }
    return DataEngineStatement(RefCntPtr<DataEngineDatabase>(this), st, sql);
}

// A plain BEGIN is deferred: locks are taken by the first read or write, not here. SQLite does not
// nest BEGIN, so a second call inside an open transaction throws.
void DataEngineDatabase::BeginTransaction() {
    Execute(u"BEGIN");
}

// A commit refused with SQLITE_BUSY leaves the transaction open, so the caller can still retry or
// roll back.
void DataEngineDatabase::CommitTransaction() {
    Execute(u"COMMIT");
}

void DataEngineDatabase::RollbackTransaction() noexcept {
    // SQLite may end the transaction by itself after some errors, such as a full disk, and a
    // ROLLBACK would then fail.
    if (!InTransaction())
        return;
    if (sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        LogMessage(3, u"DataEngineDatabase: rollback failed: " + TString::fromUtf8(sqlite3_errmsg(m_db)));
}

bool DataEngineDatabase::InTransaction() const noexcept {
    return sqlite3_get_autocommit(m_db) == 0;
}

// A name of one part is looked up in main only, so a temporary table needs the temp prefix. Views
// count too, and the name comparison is case-sensitive.
bool DataEngineDatabase::TableExists(const QualifiedName& table) {
    const TString schema = table.GetCount() == 2 ? table.GetPart(0) : TString(u"main");
    DataEngineStatement st = Prepare(u"SELECT 1 FROM " + QuoteIdentifier(schema) +
                                     u".sqlite_schema WHERE type IN ('table', 'view') AND name = ?");
    st.Bind(0, DataValue::MakeString(table.GetLeafValue()));
    return st.Step();
}

TString DataEngineDatabase::QuoteIdentifier(const TString& name) {
    if (name.str().find(u'\0') != std::u16string::npos)
        DataSourceException(u"A name holds a NUL character", DataSourceExceptionType::InvalidQuery).Throw();
    return EncloseInQuotes(name, u'"');
}

TString DataEngineDatabase::QuoteTableName(const QualifiedName& table) {
    if (table.GetCount() == 1)
        return QuoteIdentifier(table.GetPart(0));
    if (table.GetCount() == 2)
        return QuoteIdentifier(table.GetPart(0)) + u"." + QuoteIdentifier(table.GetPart(1));
    DataSourceException(
        TString::Format(u"A data engine table name has one or two parts, not %d", table.GetCount()),
        DataSourceExceptionType::InvalidQuery)
        .Throw();
}

// The names given here are read back to the same type by DataTypeFromDeclaredType; REAL gets there
// through its final fallback.
TString DataEngineDatabase::DeclaredTypeName(DataType type) {
    switch (type) {
    case DT_INTEGER:
        return u"INTEGER";
    case DT_REAL:
        return u"REAL";
    case DT_STRING:
        return u"TEXT";
    case DT_DATETIME:
        return u"DATETIME";
    case DT_BOOLEAN:
        return u"BOOLEAN";
    case DT_DATE:
        return u"DATE";
    default:
        return {};
    }
}

// The Boolean and date names come first because they contain none of the affinity words and would
// otherwise end as DT_REAL. INT is tested before CHAR, so CHARINT is an integer; VARCHAR(20) is a
// string, and DECIMAL(10,2) matches nothing and ends as DT_REAL.
DataType DataEngineDatabase::DataTypeFromDeclaredType(const TString& declared) {
    const TString t = declared.trimmed().toUpper();
    if (t.empty())
        return DT_UNKNOWN;
    if (t == u"BOOLEAN" || t == u"BOOL")
        return DT_BOOLEAN;
    if (t == u"DATETIME" || t.startsWith(u"TIMESTAMP"))
        return DT_DATETIME;
    if (t == u"DATE")
        return DT_DATE;
    // SQLite's affinity rules, in its order.
    if (t.contains(u"INT"))
        return DT_INTEGER;
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT"))
        return DT_STRING;
    if (t.contains(u"BLOB"))
        return DT_STRING;
    return DT_REAL;
}

void DataEngineDatabase::ThrowError(const TString& action, const TString& sql) const {
    const TString message = TString::fromUtf8(sqlite3_errmsg(m_db));
    DataSourceException e(TString::Format(u"Data engine error %s query: %s", action, message),
                          TypeOfError(sqlite3_extended_errcode(m_db), message));
    e.SetQueryString(sql);
    e.Throw();
}
