#pragma once
// One connection to a data-engine database: an SQLite file (an extract, the cache) or a private
// in-memory database. Every connection has the data engine's user functions (DataEngineFunctions).
// A connection is used by one thread at a time; the protocols above it serialise their callers.

#include "platform/zyncore/DataType.h"
#include "platform/zyncore/QualifiedName.h"
#include "platform/zyncore/TString.h"
#include "platform/zyndata/DataEngineStatement.h"
#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/RefCntPtr.h"

struct sqlite3;

class DataEngineDatabase : public RefCntObject {
public:
    enum class OpenMode {
        ReadOnly,
        ReadWrite, // the file must exist
        Create,    // made 0600 when missing
    };

    // Throws DataSourceException (type UnableToConnect) when the file cannot be opened or is no
    // database.
    static RefCntPtr<DataEngineDatabase> Open(const TString& path, OpenMode mode);
    static RefCntPtr<DataEngineDatabase> OpenInMemory();
    ~DataEngineDatabase() override;
    DataEngineDatabase(const DataEngineDatabase&) = delete;
    DataEngineDatabase& operator=(const DataEngineDatabase&) = delete;

    // Empty for an in-memory database.
    const TString& GetPath() const noexcept { return m_path; }
    sqlite3* GetHandle() const noexcept { return m_db; }

    // Runs statements that return no rows (several may be separated by ';').
    void Execute(const TString& sql);
    // Throws DataSourceException for SQL the engine does not accept.
    DataEngineStatement Prepare(const TString& sql);

    void BeginTransaction();
    void CommitTransaction();
    // Never throws: a failed rollback is logged.
    void RollbackTransaction() noexcept;
    bool InTransaction() const noexcept;

    bool TableExists(const QualifiedName& table);

    // "name" with every double quote doubled, so no name can end the identifier early. Throws
    // DataSourceException for a name holding a NUL character, which SQL text cannot carry.
    static TString QuoteIdentifier(const TString& name);
    // One part: the table; two parts: the attached database ("main", "temp", ...) and the table.
    // Throws DataSourceException for an empty name or more parts.
    static TString QuoteTableName(const QualifiedName& table);
    // The declared type a table column of the type gets ("INTEGER", "REAL", "TEXT", "DATETIME",
    // "BOOLEAN", "DATE"; empty for DT_UNKNOWN) and its inverse, which also reads SQLite's own type
    // names by SQLite's affinity rules; an empty declaration gives DT_UNKNOWN.
    static TString DeclaredTypeName(DataType type);
    static DataType DataTypeFromDeclaredType(const TString& declared);

    // Raises the connection's last error as a DataSourceException naming the action and the SQL.
    [[noreturn]] void ThrowError(const TString& action, const TString& sql) const;

private:
    DataEngineDatabase(sqlite3* db, TString path) : m_db(db), m_path(std::move(path)) {}
    static RefCntPtr<DataEngineDatabase> OpenWith(const TString& path, int flags);

    sqlite3* m_db;
    TString m_path;
};

using DataEngineDatabaseRef = RefCntPtr<DataEngineDatabase>;
