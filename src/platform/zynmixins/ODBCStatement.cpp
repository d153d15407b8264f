/*
 * Wraps one ODBC statement handle so that running, describing and catalogue calls share it and
 * report failure the same way. Each result stays on the handle, to be read through Handle() after
 * the call that made it. Return codes go through Check, except in CloseCursor and Cancel, which
 * drop them. m_query is the text an error report carries: ExecDirect and Prepare set it, the
 * catalogue calls empty it, and Execute relies on what Prepare left there. Prepare must therefore
 * come before Execute.
 */
#include "platform/zynmixins/ODBCStatement.h"

#include "platform/zynmixins/ODBCConnection.h"
#include "platform/zynmixins/ODBCDiagnostics.h"

#include <sqlucode.h>

namespace {

// Argument of a catalogue call: NULL for "any", else the text and its length.
struct CatalogArg {
    // Takes its own copy because the ODBC functions want a non-const pointer while the callers
    // pass const text.
    explicit CatalogArg(const std::optional<TString>& v) : m_value(v) {}
    // The pointer leads into m_value, so the object has to live until the ODBC call has returned.
    // A present but empty text is still passed as a text of length 0, not as NULL.
    SQLWCHAR* Text() { return m_value ? reinterpret_cast<SQLWCHAR*>(m_value->data()) : nullptr; }
    // Counts characters, not bytes, as the wide ODBC functions expect. SQLSMALLINT has 16 bits, so
    // a name may have at most 32767 of them.
    SQLSMALLINT Length() const { return m_value ? static_cast<SQLSMALLINT>(m_value->size()) : 0; }

private:
    std::optional<TString> m_value;
};

} // namespace

ODBCStatement::ODBCStatement(ODBCConnection& connection) : m_connection(connection) {
    SQLHANDLE stmt = SQL_NULL_HANDLE;
    // No statement handle exists when this fails, so the diagnostics are read from the connection
    // handle.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &stmt)))
        ODBCDiagnostics::ThrowStatementError(SQL_HANDLE_DBC, connection.Handle(),
                                             u"Allocating an ODBC statement failed");
    // Reached only with a valid handle, which m_stmt holds from here on.
    m_stmt = ODBCHandle(SQL_HANDLE_STMT, stmt);
}

void ODBCStatement::Check(SQLRETURN rc, const TString& action) const {
    // SQL_SUCCEEDED accepts only SQL_SUCCESS (0) and SQL_SUCCESS_WITH_INFO (1). SQL_NO_DATA (100)
    // is no error here either, but the macro rejects it, so it is tested by name and callers such
    // as MoreResults turn it into false. Any other code throws.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    ODBCDiagnostics::ThrowStatementError(SQL_HANDLE_STMT, Handle(), action, m_query);
}

bool ODBCStatement::ExecDirect(const TString& sql) {
    // Set before the call so that a failure in it is reported with this query and not the previous
    // one.
    m_query = sql;
    // SQLExecDirectW takes a non-const pointer, hence the local copy. The length is passed
    // explicitly, in characters.
    TString text = sql;
    const SQLRETURN rc = SQLExecDirectW(Handle(), reinterpret_cast<SQLWCHAR*>(text.data()),
                                        static_cast<SQLINTEGER>(text.size()));
    Check(rc, u"Running the query failed");
    return rc != SQL_NO_DATA;
}

void ODBCStatement::Prepare(const TString& sql) {
    m_query = sql;
    TString text = sql;
    Check(
        SQLPrepareW(Handle(), reinterpret_cast<SQLWCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())),
        u"Preparing the query failed");
}

// Runs what Prepare left on the handle and can be repeated without preparing again, once an open
// cursor has been closed.
bool ODBCStatement::Execute() {
    const SQLRETURN rc = SQLExecute(Handle());
    Check(rc, u"Running the prepared query failed");
    return rc != SQL_NO_DATA;
}

SQLSMALLINT ODBCStatement::NumResultCols() const {
    SQLSMALLINT n = 0;
    // A statement that returns no result set, such as an UPDATE, gives 0 columns and no error.
    Check(SQLNumResultCols(Handle(), &n), u"Reading the result columns failed");
    return n;
}

SQLLEN ODBCStatement::RowCount() const {
    SQLLEN n = 0;
    // The count is meant for INSERT, UPDATE and DELETE; for a SELECT the driver may give -1
    // instead of a number of rows.
    Check(SQLRowCount(Handle(), &n), u"Reading the row count failed");
    return n;
}

bool ODBCStatement::MoreResults() {
    // Moving on discards the unread rows of the current result. SQL_NO_DATA means that no further
    // result follows.
    const SQLRETURN rc = SQLMoreResults(Handle());
    Check(rc, u"Reading the next result failed");
    return rc != SQL_NO_DATA;
}

void ODBCStatement::CloseCursor() {
    // SQL_CLOSE drops the pending rows but keeps the handle and the prepared query, so Execute can
    // run again. Unlike SQLCloseCursor, it is no error when no cursor is open.
    SQLFreeStmt(Handle(), SQL_CLOSE);
}

void ODBCStatement::Cancel() {
    SQLCancel(Handle());
}

void ODBCStatement::SetQueryTimeout(SQLULEN seconds) {
    // An integer attribute travels in the pointer argument itself, not as the address of a
    // variable. 0 means no timeout.
    SetAttribute(SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(seconds));
}

void ODBCStatement::SetAttribute(SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) {
    Check(SQLSetStmtAttrW(Handle(), attribute, value, length), u"Setting a statement attribute failed");
}

void ODBCStatement::Tables(const std::optional<TString>& catalog, const std::optional<TString>& schema,
                           const std::optional<TString>& table, const std::optional<TString>& types) {
    // Emptied so that a failing catalogue call does not report the text of an earlier query.
    m_query.clear();
    // Named locals, since the pointers passed below lead into them and must stay valid during the
    // call.
    CatalogArg c(catalog), s(schema), t(table), y(types);
    Check(SQLTablesW(Handle(), c.Text(), c.Length(), s.Text(), s.Length(), t.Text(), t.Length(), y.Text(),
                     y.Length()),
          u"Listing tables failed");
}

void ODBCStatement::Columns(const std::optional<TString>& catalog, const std::optional<TString>& schema,
                            const std::optional<TString>& table, const std::optional<TString>& column) {
    m_query.clear();
    CatalogArg c(catalog), s(schema), t(table), k(column);
    Check(SQLColumnsW(Handle(), c.Text(), c.Length(), s.Text(), s.Length(), t.Text(), t.Length(), k.Text(),
                      k.Length()),
          u"Listing columns failed");
}

void ODBCStatement::PrimaryKeys(const std::optional<TString>& catalog, const std::optional<TString>& schema,
                                const TString& table) {
    m_query.clear();
    // The table is a plain TString, so its argument is never NULL, unlike catalog and schema.
    CatalogArg c(catalog), s(schema), t(table);
    Check(SQLPrimaryKeysW(Handle(), c.Text(), c.Length(), s.Text(), s.Length(), t.Text(), t.Length()),
          u"Listing primary keys failed");
}

void ODBCStatement::ForeignKeys(const std::optional<TString>& pkCatalog,
                                const std::optional<TString>& pkSchema, const std::optional<TString>& pkTable,
                                const std::optional<TString>& fkCatalog,
                                const std::optional<TString>& fkSchema,
                                const std::optional<TString>& fkTable) {
    m_query.clear();
    CatalogArg pc(pkCatalog), ps(pkSchema), pt(pkTable), fc(fkCatalog), fs(fkSchema), ft(fkTable);
    // With only the primary key table given, ODBC lists the foreign keys that refer to it; with
    // only the foreign key table given, it lists the keys that this table holds.
    Check(SQLForeignKeysW(Handle(), pc.Text(), pc.Length(), ps.Text(), ps.Length(), pt.Text(), pt.Length(),
                          fc.Text(), fc.Length(), fs.Text(), fs.Length(), ft.Text(), ft.Length()),
          u"Listing foreign keys failed");
}

void ODBCStatement::Statistics(const std::optional<TString>& catalog, const std::optional<TString>& schema,
                               const TString& table, bool uniqueOnly) {
    m_query.clear();
    CatalogArg c(catalog), s(schema), t(table);
    // SQL_QUICK lets the driver leave out cardinality and page counts that it does not have at
    // hand.
    Check(SQLStatisticsW(Handle(), c.Text(), c.Length(), s.Text(), s.Length(), t.Text(), t.Length(),
                         uniqueOnly ? SQL_INDEX_UNIQUE : SQL_INDEX_ALL, SQL_QUICK),
          u"Reading index statistics failed");
}

void ODBCStatement::ProcedureColumns(const std::optional<TString>& catalog,
                                     const std::optional<TString>& schema, const TString& procedure,
                                     const std::optional<TString>& column) {
    m_query.clear();
    CatalogArg c(catalog), s(schema), p(procedure), k(column);
    Check(SQLProcedureColumnsW(Handle(), c.Text(), c.Length(), s.Text(), s.Length(), p.Text(), p.Length(),
                               k.Text(), k.Length()),
          u"Listing procedure columns failed");
}
