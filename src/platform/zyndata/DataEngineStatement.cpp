/*
 * Wraps one SQLite prepared statement and converts between its values and DataValues in both
 * directions. A caller binds parameters, calls Step until it returns false, reads columns while a
 * row is current, and calls Reset to run again. Bound texts and dates live in m_text, one buffer
 * per parameter, because SQLite is given pointers to them and not copies. The object owns the
 * handle and keeps a reference to the database, which also raises its errors.
 */
#include "platform/zyndata/DataEngineStatement.h"

#include "platform/zyncore/DataValueOperators.h"
#include "platform/zyndata/DataEngineDatabase.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

// The text is fetched before its size, because the first call converts the value to UTF-16 and the
// second then reports the size of that form. The size is in bytes, so "abc" gives 6 and a length
// of 3. NULL and empty text both give an empty string.
TString ColumnText(sqlite3_stmt* st, int column) {
    const void* text = sqlite3_column_text16(st, column);
    const int bytes = sqlite3_column_bytes16(st, column);
    if (!text || bytes <= 0)
        return {};
    return TString(static_cast<const char16_t*>(text), static_cast<std::size_t>(bytes) / sizeof(char16_t));
}

// Tries the date-time format first and the plain date second; out is written only when one of them
// succeeds.
bool ParseStoredDatetime(const TString& text, DateTime& out) {
    DateTime dt;
    if (DateTime::ParseDateTime(text, LookupDateTimeParsingFormatString(DTPF_DATETIME_MICROSECONDS), &dt) ||
        DateTime::ParseDateTime(text, LookupDateTimeParsingFormatString(DTPF_DATE), &dt)) {
        out = dt;
        return true;
    }
    return false;
}

} // namespace

DataEngineStatement::DataEngineStatement(RefCntPtr<DataEngineDatabase> db, sqlite3_stmt* statement,
                                         TString sql)
    : m_db(std::move(db)), m_statement(statement), m_sql(std::move(sql)) {}

// The source's handle becomes null, so its destructor cannot finalise the statement now held here.
// Moving the vector takes over its storage without moving the strings in it, so the pointers
// SQLite holds to bound texts stay valid.
DataEngineStatement::DataEngineStatement(DataEngineStatement&& other) noexcept
    : m_db(std::move(other.m_db)), m_statement(std::exchange(other.m_statement, nullptr)),
      m_sql(std::move(other.m_sql)), m_text(std::move(other.m_text)),
      m_outOfRange(std::move(other.m_outOfRange)) {}

DataEngineStatement& DataEngineStatement::operator=(DataEngineStatement&& other) noexcept {
    if (this != &other) {
        // The old statement must go first, while its database and its bound buffers still exist;
        // the assignments below replace both.
        Finalize();
        m_db = std::move(other.m_db);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_sql = std::move(other.m_sql);
        m_text = std::move(other.m_text);
        m_outOfRange = std::move(other.m_outOfRange);
    }
    return *this;
}

DataEngineStatement::~DataEngineStatement() {
    Finalize();
}

// Clearing the handle makes a second call harmless, so a statement finalised early can still be
// destroyed normally.
void DataEngineStatement::Finalize() noexcept {
    if (m_statement) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

int DataEngineStatement::GetParameterCount() const {
    return m_statement ? sqlite3_bind_parameter_count(m_statement) : 0;
}

void DataEngineStatement::Bind(int index, const DataValue& given, DataType columnType) {
    // SQLite numbers parameters from 1, so index 0 binds parameter 1; error messages use the
    // SQLite number.
    const int p = index + 1;
    DataValue cast;
    const DataValue* value = &given;
    // DT_UNKNOWN as the column type means the value is bound as it is. The converted value is kept
    // in a local that outlives the switch, since value may point to it.
    if (!given.IsSpecial() && given.GetType() != columnType && columnType != DT_UNKNOWN) {
        cast = DataValueOperators::ExplicitCast(given, columnType);
        value = &cast;
    }
    int rc = SQLITE_OK;
    // Tested after the cast, so a conversion that ends in a special value also binds NULL.
    if (value->IsSpecial()) {
        rc = sqlite3_bind_null(m_statement, p);
    } else {
        switch (value->GetType()) {
        case DT_INTEGER:
            rc = sqlite3_bind_int64(m_statement, p, value->GetInt());
            break;
        case DT_REAL:
            rc = sqlite3_bind_double(m_statement, p, value->GetReal());
            break;
        case DT_BOOLEAN:
            rc = sqlite3_bind_int(m_statement, p, value->GetBool() ? 1 : 0);
            break;
        case DT_STRING: {
            // UTF-8, the encoding of the files the engine makes: converted once, into the parameter's
            // own buffer, instead of SQLite copying and translating UTF-16 for every value
            std::string& text = TextBuffer(p);
            TString::AppendUtf8(value->GetText().str(), text);
            // SQLITE_STATIC makes SQLite keep the pointer, so the buffer must not change while it
            // is bound. The data pointer of an empty string is not null, so empty text is stored
            // as empty text and not as NULL.
            rc = sqlite3_bind_text(m_statement, p, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
        }
        case DT_DATE:
        case DT_DATETIME: {
            std::string& text = TextBuffer(p);
            value->GetDatetime().AppendNarrowText(text, value->GetType() == DT_DATETIME);
            rc = sqlite3_bind_text(m_statement, p, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
        }
        default:
            rc = sqlite3_bind_null(m_statement, p);
            break;
        }
    }
    if (rc != SQLITE_OK)
        m_db->ThrowError(TString::Format(u"binding parameter %d", p), m_sql);
}

// With three parameters, parameter 3 uses m_text[2], while parameter 4 gets m_outOfRange and
// leaves the others untouched.
std::string& DataEngineStatement::TextBuffer(int parameter) {
    // made once at the statement's size: a bound buffer must never move
    if (m_text.empty())
        m_text.resize(static_cast<std::size_t>(std::max(GetParameterCount(), 1)));
    // a parameter out of range fails in SQLite's bind; its text must not disturb a bound one
    std::string& text = parameter >= 1 && static_cast<std::size_t>(parameter) <= m_text.size()
                            ? m_text[static_cast<std::size_t>(parameter - 1)]
                            : m_outOfRange;
    text.clear();
    return text;
}

bool DataEngineStatement::Step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db->ThrowError(u"running", m_sql);
}

void DataEngineStatement::Reset() {
    // sqlite3_reset returns the error of the last run again; Step has already raised it, so the
    // result is ignored here.
    sqlite3_reset(m_statement);
}

void DataEngineStatement::ClearBindings() {
    // Every parameter becomes NULL in SQLite; the buffers in m_text stay allocated for later
    // binds.
    sqlite3_clear_bindings(m_statement);
}

int DataEngineStatement::GetColumnCount() const {
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

TString DataEngineStatement::GetColumnName(int column) const {
    const void* name = sqlite3_column_name16(m_statement, column);
    return name ? TString(static_cast<const char16_t*>(name)) : TString();
}

TString DataEngineStatement::GetColumnDeclaredType(int column) const {
    const void* decl = sqlite3_column_decltype16(m_statement, column);
    return decl ? TString(static_cast<const char16_t*>(decl)) : TString();
}

DataType DataEngineStatement::GetColumnStorageType(int column) const {
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return DT_INTEGER;
    case SQLITE_FLOAT:
        return DT_REAL;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        return DT_STRING;
    default:
        return DT_UNKNOWN;
    }
}

DataValue DataEngineStatement::GetColumnValue(int column, DataType type, const Collation& collation) const {
    DataValue v;
    ReadColumnValue(column, type, collation, v);
    return v;
}

void DataEngineStatement::ReadColumnValue(int column, DataType type, const Collation& collation,
                                          DataValue& out) const {
    // The storage class is read before any value, because SQLite leaves it undefined once a column
    // access has converted the value.
    const int storage = sqlite3_column_type(m_statement, column);
    if (storage == SQLITE_NULL) {
        out.SetSpecial(DataValue::SV_NULL, type);
        return;
    }
    // NULL has already returned above, so this resolves to an integer, real or string type.
    if (type == DT_UNKNOWN)
        type = GetColumnStorageType(column);
    // Stored text read as another type converts as an explicit cast would.
    const auto castText = [&](DataType to) {
        return DataValueOperators::ExplicitCast(DataValue::MakeString(ColumnText(m_statement, column)), to);
    };
    switch (type) {
    case DT_INTEGER:
        // A stored real goes through the platform's cast and not SQLite's own conversion, so it
        // becomes an integer by the same rule as elsewhere.
        if (storage == SQLITE_INTEGER)
            out.SetInt(sqlite3_column_int64(m_statement, column));
        else if (storage == SQLITE_FLOAT)
            out = DataValueOperators::ExplicitCast(
                DataValue::MakeReal(sqlite3_column_double(m_statement, column)), DT_INTEGER);
        else
            out = castText(DT_INTEGER);
        return;
    case DT_REAL:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            out.SetReal(sqlite3_column_double(m_statement, column));
        else
            out = castText(DT_REAL);
        return;
    case DT_BOOLEAN:
        // Any number other than zero is true, so 2 and 0.5 both read as true.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            out.SetBool(sqlite3_column_double(m_statement, column) != 0.0);
        else
            out = castText(DT_BOOLEAN);
        return;
    case DT_STRING:
        out.SetString(collation, ColumnText(m_statement, column));
        return;
    case DT_DATE:
    case DT_DATETIME: {
        DateTime dt;
        // Dates are read only from text; a number such as 45000 in a date column gives the
        // unrepresentable value.
        if (storage != SQLITE_TEXT || !ParseStoredDatetime(ColumnText(m_statement, column), dt)) {
            out.SetSpecial(DataValue::SV_UNREPRESENTABLE, type);
        } else if (type == DT_DATE) {
            out.SetDate(dt);
        } else {
            out.SetDatetime(dt);
        }
        return;
    }
    default:
        out.SetSpecial(DataValue::SV_UNREPRESENTABLE, type);
        return;
    }
}
