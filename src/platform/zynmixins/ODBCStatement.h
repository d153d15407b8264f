#pragma once
// One ODBC statement of a connection: direct and prepared execution and the catalogue calls. Failures
// throw DataSourceException typed by ODBCDiagnostics::StatementErrorType, carrying the query text.

#include "platform/zyncore/TString.h"
#include "platform/zynmixins/ODBCHandle.h"

#include <optional>
#include <sqlext.h>

class ODBCConnection;

class ODBCStatement {
public:
    explicit ODBCStatement(ODBCConnection& connection);
    ODBCStatement(const ODBCStatement&) = delete;
    ODBCStatement& operator=(const ODBCStatement&) = delete;

    SQLHSTMT Handle() const { return static_cast<SQLHSTMT>(m_stmt.Get()); }
    ODBCConnection& Connection() const { return m_connection; }
    const TString& QueryText() const { return m_query; }

    // Returns false when the statement ran but produced no data (SQL_NO_DATA, e.g. an empty DELETE).
    bool ExecDirect(const TString& sql);
    void Prepare(const TString& sql);
    bool Execute();
    SQLSMALLINT NumResultCols() const;
    SQLLEN RowCount() const;
    bool MoreResults();
    void CloseCursor();
    // Safe from another thread while a call runs.
    void Cancel();
    void SetQueryTimeout(SQLULEN seconds);
    void SetAttribute(SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length = 0);

    // Catalogue calls; an absent argument is NULL (any), a present one is matched as the driver's
    // catalogue functions define.
    void Tables(const std::optional<TString>& catalog, const std::optional<TString>& schema,
                const std::optional<TString>& table, const std::optional<TString>& types);
    void Columns(const std::optional<TString>& catalog, const std::optional<TString>& schema,
                 const std::optional<TString>& table, const std::optional<TString>& column);
    void PrimaryKeys(const std::optional<TString>& catalog, const std::optional<TString>& schema,
                     const TString& table);
    void ForeignKeys(const std::optional<TString>& pkCatalog, const std::optional<TString>& pkSchema,
                     const std::optional<TString>& pkTable, const std::optional<TString>& fkCatalog,
                     const std::optional<TString>& fkSchema, const std::optional<TString>& fkTable);
    void Statistics(const std::optional<TString>& catalog, const std::optional<TString>& schema,
                    const TString& table, bool uniqueOnly);
    void ProcedureColumns(const std::optional<TString>& catalog, const std::optional<TString>& schema,
                          const TString& procedure, const std::optional<TString>& column);

    // Throws the statement's diagnostics for a failed rc.
    void Check(SQLRETURN rc, const TString& action) const;

private:
    ODBCConnection& m_connection;
    ODBCHandle m_stmt;
    TString m_query;
};
