// The scripted ODBC driver: the entry points unixODBC calls in a driver, answering from the script of
// ScriptedOdbcScript.h. Wide interface only (the driver manager passes wide calls straight through);
// results support column-wise bound row arrays, SQLGetData and the diagnostics of each handle.
#include "ScriptedOdbcScript.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <string>
#include <vector>

using namespace zynfakeodbc;

namespace {

// State common to every handle kind. SQLGetDiagRecW and SQLGetDiagFieldW cast a raw handle
// straight to Handle without looking at its kind, so Handle must stay the first base of each
// handle struct. It has no virtual destructor, which is why SQLFreeHandle deletes through the
// concrete type.
struct Handle {
    explicit Handle(SQLSMALLINT t) : type(t) {}
    SQLSMALLINT type;
    std::vector<Diagnostic> diagnostics;
};

struct Env : Handle {
    Env() : Handle(SQL_HANDLE_ENV) {}
};

// The script is set only by a successful SQLDriverConnectW and dropped by SQLDisconnect.
// Autocommit and isolation are merely stored and read back; no statement behaves differently
// because of them.
struct Dbc : Handle {
    Dbc() : Handle(SQL_HANDLE_DBC) {}
    std::shared_ptr<const Script> script;
    bool connected = false;
    SQLULEN autocommit = SQL_AUTOCOMMIT_ON;
    SQLULEN isolation = SQL_TXN_READ_COMMITTED;
};

// One bound column. The buffers belong to the application and are written on each SQLFetch, so
// they must outlive the binding. An entry with both pointers null counts as unbound.
struct Binding {
    SQLSMALLINT cType = 0;
    SQLPOINTER target = nullptr;
    SQLLEN bufferLength = 0;
    SQLLEN* indicator = nullptr;
};

// A statement with its cursor. SQLExecDirectW picks the result, SQLFetch moves through its rows in
// blocks, and SQLGetData reads from the first row of the latest block.
struct Stmt : Handle {
    explicit Stmt(Dbc* d) : Handle(SQL_HANDLE_STMT), dbc(d) {}
    Dbc* dbc;
    // Borrowed from the script that dbc holds, so it is valid only while the connection keeps that
    // script. Null means that no cursor is open.
    const ScriptQuery* result = nullptr;
    std::size_t next = 0;    // the first row of the next block
    std::size_t current = 0; // the row SQLGetData reads (the block's first)
    std::vector<Binding> bindings;
    SQLULEN rowArraySize = 1;
    SQLUSMALLINT* rowStatus = nullptr;
    SQLULEN* rowsFetched = nullptr;
    // the part of the current row's column SQLGetData has handed out, in bytes
    std::vector<std::size_t> getDataOffset;
};

// Appends to the handle's diagnostics and does not clear older ones; SQLDriverConnectW,
// SQLExecDirectW and SQLFetch do that on entry. The returned SQL_ERROR lets callers report and
// leave in one statement.
SQLRETURN Fail(Handle* h, const std::string& state, const std::u16string& message, long native = 0) {
    h->diagnostics.push_back({state, native, message});
    return SQL_ERROR;
}

SQLRETURN Fail(Handle* h, const Diagnostic& d) {
    h->diagnostics.push_back(d);
    return SQL_ERROR;
}

// The length counts characters, not bytes, and must be SQL_NTS or non-negative. The cast relies on
// SQLWCHAR being a 16-bit unit. A null pointer gives an empty text.
std::u16string Text(const SQLWCHAR* text, SQLINTEGER length) {
    if (!text)
        return {};
    const auto* p = reinterpret_cast<const char16_t*>(text);
    if (length == SQL_NTS)
        return std::u16string(p);
    return std::u16string(p, static_cast<std::size_t>(length));
}

// Copies a text into a wide buffer of bufferBytes, terminated; the full length in bytes goes to
// *lengthBytes. Truncation is SQL_SUCCESS_WITH_INFO 01004.
template <class Length>
SQLRETURN PutWide(Handle* h, const std::u16string& text, SQLPOINTER buffer, SQLLEN bufferBytes,
                  Length* lengthBytes) {
    // Stored before any copying, so the caller learns the full length even when the buffer is too
    // small or absent.
    if (lengthBytes)
        *lengthBytes = static_cast<Length>(text.size() * sizeof(char16_t));
    // Without room for the terminator nothing is written at all; this also keeps the subtraction
    // below from wrapping around.
    if (!buffer || bufferBytes < static_cast<SQLLEN>(sizeof(char16_t)))
        return text.empty() ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO;
    // One unit is reserved for the terminator. With "hello" and 8 bytes, room is 8 / 2 - 1 = 3, so
    // "hel" and the terminator are written while the reported length is 10. An odd byte count is
    // rounded down.
    const std::size_t room = static_cast<std::size_t>(bufferBytes) / sizeof(char16_t) - 1;
    const std::size_t n = std::min(room, text.size());
    std::memcpy(buffer, text.data(), n * sizeof(char16_t));
    static_cast<char16_t*>(buffer)[n] = u'\0';
    if (n < text.size()) {
        h->diagnostics.push_back({"01004", 0, u"String data, right truncated"});
        return SQL_SUCCESS_WITH_INFO;
    }
    return SQL_SUCCESS;
}

// An info line of the script wins over the built-in answer, even when its value is empty. Before a
// connection there is no script, so the fallback is used.
std::u16string ScriptInfo(const Dbc* dbc, const char* name, const char16_t* fallback) {
    if (dbc->script) {
        auto it = dbc->script->info.find(name);
        if (it != dbc->script->info.end())
            return it->second;
    }
    return fallback;
}

// Every UTF-16 unit outside ASCII becomes '?', so a number containing one fails to parse in
// Convert instead of being cut short unnoticed.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Converts one value of the script to the C type at target; returns SQL_ERROR for a value the type
// cannot hold.
SQLRETURN Convert(Stmt* s, std::size_t column, const std::optional<std::u16string>& value, SQLSMALLINT cType,
                  SQLPOINTER target, SQLLEN bufferLength, SQLLEN* indicator, bool fromGetData) {
    // NULL can be reported only through the indicator, so its absence is an error; the target
    // buffer is left untouched.
    if (!value) {
        if (!indicator)
            return Fail(s, "22002", u"Indicator variable required but not supplied");
        *indicator = SQL_NULL_DATA;
        return SQL_SUCCESS;
    }
    const std::string narrow = Narrow(*value);
    char* end = nullptr;
    switch (cType) {
    case SQL_C_SBIGINT:
    case SQL_C_LONG:
    case SQL_C_SLONG: {
        const long long v = std::strtoll(narrow.c_str(), &end, 10);
        // The whole text must be a number: an empty value stops at its start and "12x" stops at
        // the x, and both are refused with 22018.
        if (end == narrow.c_str() || *end)
            return Fail(s, "22018", u"Invalid character value for cast specification");
        if (cType == SQL_C_SBIGINT)
            *static_cast<SQLBIGINT*>(target) = v;
        else
            *static_cast<SQLINTEGER*>(target) = static_cast<SQLINTEGER>(v);
        if (indicator)
            *indicator = cType == SQL_C_SBIGINT ? sizeof(SQLBIGINT) : sizeof(SQLINTEGER);
        return SQL_SUCCESS;
    }
    case SQL_C_DOUBLE: {
        const double v = std::strtod(narrow.c_str(), &end);
        if (end == narrow.c_str() || *end)
            return Fail(s, "22018", u"Invalid character value for cast specification");
        *static_cast<double*>(target) = v;
        if (indicator)
            *indicator = sizeof(double);
        return SQL_SUCCESS;
    }
    // Only "1" and "true" count as set; any other text gives 0 and no conversion error.
    case SQL_C_BIT:
        *static_cast<unsigned char*>(target) = narrow == "1" || narrow == "true" ? 1 : 0;
        if (indicator)
            *indicator = 1;
        return SQL_SUCCESS;
    case SQL_C_WCHAR:
    case SQL_C_DEFAULT: {
        // Successive SQLGetData calls continue where the last one stopped, while a bound fetch
        // starts at 0. With "hello" and a 6-byte buffer (two characters and the terminator), the
        // calls give "he", "ll" and "o", the offset goes 4, 8, 10, and a fourth call returns
        // SQL_NO_DATA.
        std::size_t& offset = s->getDataOffset[column];
        const std::size_t from = fromGetData ? offset / sizeof(char16_t) : 0;
        // The test for from > 0 lets an empty value be delivered once as an empty string before
        // SQL_NO_DATA follows.
        if (fromGetData && from > 0 && from >= value->size())
            return SQL_NO_DATA;
        const std::u16string rest = value->substr(std::min(from, value->size()));
        const SQLRETURN rc = PutWide(s, rest, target, bufferLength, indicator);
        if (fromGetData && bufferLength >= static_cast<SQLLEN>(sizeof(char16_t))) {
            // Mirrors the room computed in PutWide. The minimum step of one unit moves the offset
            // past an empty value, so the next call sees it as finished.
            const std::size_t handed = std::min(rest.size(), static_cast<std::size_t>(bufferLength) / 2 - 1);
            offset += std::max<std::size_t>(handed, 1) * sizeof(char16_t);
        }
        return rc;
    }
    default:
        return Fail(s, "HY003", u"The scripted driver cannot convert to this C type");
    }
}

// Bindings, array size and the status pointers survive, so a statement can be executed again
// without binding anew.
void CloseCursor(Stmt* s) {
    s->result = nullptr;
    s->next = 0;
    s->current = 0;
}

} // namespace

extern "C" {

// Each handle is allocated here and owned by the caller until SQLFreeHandle. A statement needs an
// open connection, and its failure is recorded on the connection because no statement handle
// exists yet to carry it.
SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) {
    if (!output)
        return SQL_ERROR;
    switch (type) {
    case SQL_HANDLE_ENV:
        *output = new Env();
        return SQL_SUCCESS;
    case SQL_HANDLE_DBC:
        *output = new Dbc();
        return SQL_SUCCESS;
    case SQL_HANDLE_STMT: {
        auto* dbc = static_cast<Dbc*>(input);
        if (!dbc->connected)
            return Fail(dbc, "08003", u"Connection not open");
        *output = new Stmt(dbc);
        return SQL_SUCCESS;
    }
    default:
        return SQL_ERROR;
    }
}

// The type must match the one given at allocation, since it alone selects the struct to delete.
SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle) {
    switch (type) {
    case SQL_HANDLE_ENV:
        delete static_cast<Env*>(handle);
        return SQL_SUCCESS;
    case SQL_HANDLE_DBC:
        delete static_cast<Dbc*>(handle);
        return SQL_SUCCESS;
    case SQL_HANDLE_STMT:
        delete static_cast<Stmt*>(handle);
        return SQL_SUCCESS;
    default:
        return SQL_ERROR;
    }
}

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) {
    return SQL_SUCCESS;
}

// For these two attributes the value pointer carries the integer itself and is never dereferenced.
// Other attributes are accepted and ignored.
SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER) {
    auto* d = static_cast<Dbc*>(dbc);
    if (attribute == SQL_ATTR_AUTOCOMMIT)
        d->autocommit = reinterpret_cast<SQLULEN>(value);
    else if (attribute == SQL_ATTR_TXN_ISOLATION)
        d->isolation = reinterpret_cast<SQLULEN>(value);
    return SQL_SUCCESS;
}

// Answers are written as 32-bit integers, narrowed from the stored SQLULEN. The connection counts
// as dead whenever it is not connected, including before the first connect.
SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER,
                                     SQLINTEGER*) {
    auto* d = static_cast<Dbc*>(dbc);
    SQLUINTEGER answer = 0;
    if (attribute == SQL_ATTR_AUTOCOMMIT)
        answer = static_cast<SQLUINTEGER>(d->autocommit);
    else if (attribute == SQL_ATTR_TXN_ISOLATION)
        answer = static_cast<SQLUINTEGER>(d->isolation);
    else if (attribute == SQL_ATTR_CONNECTION_DEAD)
        answer = d->connected ? SQL_CD_FALSE : SQL_CD_TRUE;
    if (value)
        *static_cast<SQLUINTEGER*>(value) = answer;
    return SQL_SUCCESS;
}

// The connection string is not interpreted, only echoed to the output buffer; the script named by
// the environment variable decides the outcome. It is read again on each connect, so a test can
// change it between connections.
SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC dbc, SQLHWND, SQLWCHAR* in, SQLSMALLINT inLength, SQLWCHAR* out,
                                    SQLSMALLINT outMax, SQLSMALLINT* outLength, SQLUSMALLINT) {
    auto* d = static_cast<Dbc*>(dbc);
    d->diagnostics.clear();
    const char* path = std::getenv("ZYN_FAKE_ODBC_SCRIPT");
    if (!path || !*path)
        return Fail(d, "HY000", u"[Zyn][Scripted ODBC] ZYN_FAKE_ODBC_SCRIPT names no script");
    std::string error;
    auto script = Script::Load(path, error);
    if (!script)
        return Fail(d, "HY000", u"[Zyn][Scripted ODBC] " + FromUtf8(error));
    // A scripted refusal returns before script and connected are set, so SQLAllocHandle still
    // rejects statements on a fresh connection.
    if (script->connectError)
        return Fail(d, *script->connectError);
    d->script = std::make_shared<const Script>(std::move(*script));
    d->connected = true;
    const std::u16string text = Text(in, inLength);
    PutWide(d, text, out, static_cast<SQLLEN>(outMax) * 2, outLength);
    // PutWide has just stored a length in bytes; this replaces it with the length in characters,
    // capped at 0x7FFF to fit SQLSMALLINT.
    if (outLength)
        *outLength = static_cast<SQLSMALLINT>(std::min<std::size_t>(text.size(), 0x7FFF));
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC dbc) {
    auto* d = static_cast<Dbc*>(dbc);
    d->connected = false;
    d->script.reset();
    return SQL_SUCCESS;
}

// Text answers go through ScriptInfo, so the script can imitate another database; numeric answers
// are fixed here.
SQLRETURN SQL_API SQLGetInfoW(SQLHDBC dbc, SQLUSMALLINT info, SQLPOINTER value, SQLSMALLINT bufferBytes,
                              SQLSMALLINT* length) {
    auto* d = static_cast<Dbc*>(dbc);
    auto text = [&](const char* name, const char16_t* fallback) {
        return PutWide(d, ScriptInfo(d, name, fallback), value, bufferBytes, length);
    };
    // ODBC defines some answers as 16-bit and others as 32-bit. The flag must match the info type,
    // or the write would overrun the caller's variable or leave half of it unset.
    auto number = [&](SQLUINTEGER v, bool small) {
        if (value) {
            if (small)
                *static_cast<SQLUSMALLINT*>(value) = static_cast<SQLUSMALLINT>(v);
            else
                *static_cast<SQLUINTEGER*>(value) = v;
        }
        if (length)
            *length = small ? sizeof(SQLUSMALLINT) : sizeof(SQLUINTEGER);
        return SQL_SUCCESS;
    };
    switch (info) {
    case SQL_DBMS_NAME:
        return text("DBMS_NAME", u"ZynScripted");
    case SQL_DBMS_VER:
        return text("DBMS_VER", u"01.00.0000");
    case SQL_DRIVER_VER:
        return text("DRIVER_VER", u"01.00.0000");
    case SQL_DRIVER_NAME:
        return text("DRIVER_NAME", u"libzyn_fake_odbc.so");
    case SQL_IDENTIFIER_QUOTE_CHAR:
        return text("IDENTIFIER_QUOTE_CHAR", u"\"");
    case SQL_DRIVER_ODBC_VER:
        return text("DRIVER_ODBC_VER", u"03.52");
    // Matches SQLGetData, which takes columns in any order, bound or not. Block access is not
    // announced, as only the first row of a block can be read.
    case SQL_GETDATA_EXTENSIONS:
        return number(SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND, false);
    case SQL_TXN_ISOLATION_OPTION:
        return number(SQL_TXN_READ_COMMITTED | SQL_TXN_SERIALIZABLE, false);
    case SQL_TXN_CAPABLE:
    case SQL_CURSOR_COMMIT_BEHAVIOR:
    case SQL_CURSOR_ROLLBACK_BEHAVIOR:
        return number(info == SQL_TXN_CAPABLE ? SQL_TC_ALL : SQL_CB_PRESERVE, true);
    default:
        return number(0, false);
    }
}

SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLWCHAR* state,
                                 SQLINTEGER* native, SQLWCHAR* message, SQLSMALLINT messageChars,
                                 SQLSMALLINT* messageLength) {
    auto* h = static_cast<Handle*>(handle);
    if (!h || record < 1 || static_cast<std::size_t>(record) > h->diagnostics.size())
        return SQL_NO_DATA;
    // Records count from 1 and reading one does not consume it. The loop below takes five
    // characters of sqlState, a length ReadDiagnostic enforces for states from the script.
    const Diagnostic& d = h->diagnostics[static_cast<std::size_t>(record - 1)];
    if (state) {
        for (std::size_t i = 0; i < 5; ++i)
            state[i] = static_cast<SQLWCHAR>(d.sqlState[i]);
        state[5] = 0;
    }
    if (native)
        *native = static_cast<SQLINTEGER>(d.native);
    SQLSMALLINT bytes = 0;
    const SQLRETURN rc = PutWide(h, d.message, message, static_cast<SQLLEN>(messageChars) * 2, &bytes);
    if (messageLength)
        *messageLength = static_cast<SQLSMALLINT>(bytes / 2);
    // a truncated message is no new diagnostic of the handle
    if (rc == SQL_SUCCESS_WITH_INFO)
        h->diagnostics.pop_back();
    return rc;
}

// Only two header fields (record 0) are answered. The return code is not stored but inferred from
// whether the handle holds diagnostics.
SQLRETURN SQL_API SQLGetDiagFieldW(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field,
                                   SQLPOINTER value, SQLSMALLINT, SQLSMALLINT*) {
    auto* h = static_cast<Handle*>(handle);
    if (!h)
        return SQL_INVALID_HANDLE;
    if (record == 0 && field == SQL_DIAG_NUMBER) {
        if (value)
            *static_cast<SQLINTEGER*>(value) = static_cast<SQLINTEGER>(h->diagnostics.size());
        return SQL_SUCCESS;
    }
    if (record == 0 && field == SQL_DIAG_RETURNCODE) {
        if (value)
            *static_cast<SQLRETURN*>(value) = h->diagnostics.empty() ? SQL_SUCCESS : SQL_ERROR;
        return SQL_SUCCESS;
    }
    return SQL_NO_DATA;
}

// Looks the statement text up in the script; it must match a query line exactly, including case
// and inner spacing. A scripted error takes precedence over any columns and rows of that query.
SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT stmt, SQLWCHAR* text, SQLINTEGER length) {
    auto* s = static_cast<Stmt*>(stmt);
    s->diagnostics.clear();
    // Closing first means a failed execution leaves no old result behind to fetch from.
    CloseCursor(s);
    const std::u16string sql = Text(text, length);
    const ScriptQuery* q = s->dbc->script ? s->dbc->script->Find(sql) : nullptr;
    if (!q)
        return Fail(s, "42000", u"[Zyn][Scripted ODBC] statement not in the script: " + sql);
    if (q->error)
        return Fail(s, *q->error);
    s->result = q;
    // One offset per result column; Convert and SQLFetch index this vector without a check, so it
    // must be sized before any fetch.
    s->getDataOffset.assign(q->columns.size(), 0);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT stmt, SQLSMALLINT* count) {
    auto* s = static_cast<Stmt*>(stmt);
    *count = s->result ? static_cast<SQLSMALLINT>(s->result->columns.size()) : 0;
    return SQL_SUCCESS;
}

// A row count is given only for a statement without columns, such as an update. For a result set,
// or with nothing executed, the answer is -1, meaning unknown.
SQLRETURN SQL_API SQLRowCount(SQLHSTMT stmt, SQLLEN* count) {
    auto* s = static_cast<Stmt*>(stmt);
    *count = s->result ? static_cast<SQLLEN>(s->result->columns.empty() ? s->result->rowCount : -1) : -1;
    return SQL_SUCCESS;
}

// Columns count from 1, so number 0 is refused along with those past the end. Every column is
// reported as nullable, as any script value may be NULL.
SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT stmt, SQLUSMALLINT number, SQLWCHAR* name, SQLSMALLINT nameChars,
                                  SQLSMALLINT* nameLength, SQLSMALLINT* type, SQLULEN* size,
                                  SQLSMALLINT* digits, SQLSMALLINT* nullable) {
    auto* s = static_cast<Stmt*>(stmt);
    if (!s->result || number < 1 || number > s->result->columns.size())
        return Fail(s, "07009", u"Invalid descriptor index");
    const ScriptColumn& c = s->result->columns[number - 1];
    // PutWide counts bytes and ODBC expects characters here: the name "id" gives 4 bytes, reported
    // as 2.
    SQLSMALLINT bytes = 0;
    PutWide(s, c.name, name, static_cast<SQLLEN>(nameChars) * 2, &bytes);
    if (nameLength)
        *nameLength = static_cast<SQLSMALLINT>(bytes / 2);
    if (type)
        *type = c.sqlType;
    if (size)
        *size = c.size;
    if (digits)
        *digits = 0;
    if (nullable)
        *nullable = SQL_NULLABLE;
    return SQL_SUCCESS;
}

// May be called before execution, so the number is not checked against the result; SQLFetch
// ignores bindings beyond the row's columns.
SQLRETURN SQL_API SQLBindCol(SQLHSTMT stmt, SQLUSMALLINT number, SQLSMALLINT cType, SQLPOINTER target,
                             SQLLEN bufferLength, SQLLEN* indicator) {
    auto* s = static_cast<Stmt*>(stmt);
    if (number < 1)
        return Fail(s, "07009", u"Invalid descriptor index");
    // Binding column 3 first creates empty entries for columns 1 and 2, which SQLFetch skips.
    if (s->bindings.size() < number)
        s->bindings.resize(number);
    s->bindings[number - 1] = {cType, target, bufferLength, indicator};
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetStmtAttrW(SQLHSTMT stmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER) {
    auto* s = static_cast<Stmt*>(stmt);
    switch (attribute) {
    case SQL_ATTR_ROW_ARRAY_SIZE:
        // The size arrives in the pointer value itself. At least 1 is kept, so that a fetch with
        // rows left always advances.
        s->rowArraySize = std::max<SQLULEN>(reinterpret_cast<SQLULEN>(value), 1);
        return SQL_SUCCESS;
    case SQL_ATTR_ROW_STATUS_PTR:
        s->rowStatus = static_cast<SQLUSMALLINT*>(value);
        return SQL_SUCCESS;
    case SQL_ATTR_ROWS_FETCHED_PTR:
        s->rowsFetched = static_cast<SQLULEN*>(value);
        return SQL_SUCCESS;
    case SQL_ATTR_ROW_BIND_TYPE:
        // SQLFetch computes addresses with a stride per column, which would be wrong for row-wise
        // structures.
        if (reinterpret_cast<SQLULEN>(value) != SQL_BIND_BY_COLUMN)
            return Fail(s, "HYC00", u"Only column-wise binding is scripted");
        return SQL_SUCCESS;
    default:
        return SQL_SUCCESS;
    }
}

SQLRETURN SQL_API SQLGetStmtAttrW(SQLHSTMT stmt, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER,
                                  SQLINTEGER*) {
    auto* s = static_cast<Stmt*>(stmt);
    if (attribute == SQL_ATTR_ROW_ARRAY_SIZE && value)
        *static_cast<SQLULEN*>(value) = s->rowArraySize;
    else if (value)
        *static_cast<SQLULEN*>(value) = 0;
    return SQL_SUCCESS;
}

// Fills the bound buffers with the next block. With 5 rows and an array size of 2 the blocks hold
// 2, 2 and 1 rows, and the fourth call returns SQL_NO_DATA.
SQLRETURN SQL_API SQLFetch(SQLHSTMT stmt) {
    auto* s = static_cast<Stmt*>(stmt);
    s->diagnostics.clear();
    if (!s->result || s->result->columns.empty())
        return Fail(s, "24000", u"Invalid cursor state");
    const auto& rows = s->result->rows;
    if (s->next >= rows.size())
        return SQL_NO_DATA;
    const std::size_t count = std::min<std::size_t>(s->rowArraySize, rows.size() - s->next);
    SQLRETURN result = SQL_SUCCESS;
    for (std::size_t r = 0; r < count; ++r) {
        const auto& row = rows[s->next + r];
        SQLUSMALLINT status = SQL_ROW_SUCCESS;
        for (std::size_t c = 0; c < s->bindings.size() && c < row.size(); ++c) {
            const Binding& b = s->bindings[c];
            if (!b.target && !b.indicator)
                continue;
            // The distance between two rows in the bound array. Wide text uses the declared buffer
            // length, so with 64 bytes row 2 starts at byte 128; fixed types use their own size.
            // Indicators advance by one SQLLEN per row.
            const std::size_t width = b.cType == SQL_C_WCHAR     ? static_cast<std::size_t>(b.bufferLength)
                                      : b.cType == SQL_C_SBIGINT ? sizeof(SQLBIGINT)
                                      : b.cType == SQL_C_DOUBLE  ? sizeof(double)
                                      : b.cType == SQL_C_BIT     ? 1
                                                                 : sizeof(SQLINTEGER);
            auto* target = b.target ? static_cast<char*>(b.target) + width * r : nullptr;
            SQLLEN* indicator = b.indicator ? b.indicator + r : nullptr;
            s->getDataOffset[c] = 0;
            const SQLRETURN rc = Convert(s, c, row[c], b.cType, target, b.bufferLength, indicator, false);
            // A failed conversion marks its row and the loop goes on, so the remaining columns and
            // rows are still delivered; the call as a whole then returns SQL_SUCCESS_WITH_INFO.
            if (rc == SQL_ERROR) {
                status = SQL_ROW_ERROR;
                result = SQL_SUCCESS_WITH_INFO;
            } else if (rc == SQL_SUCCESS_WITH_INFO) {
                status = SQL_ROW_SUCCESS_WITH_INFO;
                result = SQL_SUCCESS_WITH_INFO;
            }
        }
        if (s->rowStatus)
            s->rowStatus[r] = status;
    }
    // A short last block marks its unused slots, so stale statuses from the previous block are not
    // taken for rows.
    for (std::size_t r = count; s->rowStatus && r < s->rowArraySize; ++r)
        s->rowStatus[r] = SQL_ROW_NOROW;
    if (s->rowsFetched)
        *s->rowsFetched = count;
    // Must run before next advances, because SQLGetData reads from the start of the block just
    // delivered.
    s->current = s->next;
    s->next += count;
    // Bound long text may have been cut; starting again at 0 lets SQLGetData read the same columns
    // in full.
    std::fill(s->getDataOffset.begin(), s->getDataOffset.end(), 0);
    return result;
}

SQLRETURN SQL_API SQLGetData(SQLHSTMT stmt, SQLUSMALLINT number, SQLSMALLINT cType, SQLPOINTER target,
                             SQLLEN bufferLength, SQLLEN* indicator) {
    auto* s = static_cast<Stmt*>(stmt);
    // next stays 0 until SQLFetch has delivered a block, so this refuses reading before the first
    // fetch as well as without a result.
    if (!s->result || s->next == 0 || s->current >= s->result->rows.size())
        return Fail(s, "24000", u"Invalid cursor state");
    if (number < 1 || number > s->result->columns.size())
        return Fail(s, "07009", u"Invalid descriptor index");
    return Convert(s, number - 1u, s->result->rows[s->current][number - 1u], cType, target, bufferLength,
                   indicator, true);
}

// Closing keeps the bindings and unbinding keeps the cursor. Other options succeed without effect.
SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT stmt, SQLUSMALLINT option) {
    auto* s = static_cast<Stmt*>(stmt);
    if (option == SQL_CLOSE)
        CloseCursor(s);
    else if (option == SQL_UNBIND)
        s->bindings.clear();
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT stmt) {
    CloseCursor(static_cast<Stmt*>(stmt));
    return SQL_SUCCESS;
}

// A scripted query has a single result, so there is never a next one.
SQLRETURN SQL_API SQLMoreResults(SQLHSTMT) {
    return SQL_NO_DATA;
}

SQLRETURN SQL_API SQLCancel(SQLHSTMT) {
    return SQL_SUCCESS;
}

// Statements change nothing, so commit and rollback alike have nothing to do.
SQLRETURN SQL_API SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) {
    return SQL_SUCCESS;
}

} // extern "C"
