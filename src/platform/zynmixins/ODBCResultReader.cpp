/*
 * Turns the result set of an executed statement into rows of DataValues. Construction describes
 * the columns, picks a Kind for each and binds column-wise buffers; NextRow then walks the block
 * held in memory, fetching another when it is used up, and converts cell by cell. Long columns
 * that cannot stay bound are read with SQLGetData while the cursor stands on their row, which
 * forces one-row blocks. During SQLFetch the driver writes straight into the buffers, the status
 * array and the fetched count, so their addresses must hold until Close detaches them.
 */
#include "platform/zynmixins/ODBCResultReader.h"

#include "platform/zyndata/DataSourceException.h"
#include "platform/zynmixins/ODBCConnection.h"
#include "platform/zynmixins/ODBCStatement.h"

#include <algorithm>
#include <cstring>
#include <sqlucode.h>

// One per column, at the same index as in m_columns. An elementBytes of 0 marks a column that is
// not bound.
struct ODBCResultReader::Buffer {
    SQLSMALLINT cType = SQL_C_WCHAR;
    // Bytes of one element.
    SQLLEN elementBytes = 0;
    // Row r of the block starts at byte r * elementBytes.
    std::vector<std::byte> data;
    // For each row the value's length in bytes without the terminator, or SQL_NULL_DATA or
    // SQL_NO_TOTAL.
    std::vector<SQLLEN> indicators;
};

namespace {

// The C type requested from the driver, for bound columns and SQLGetData alike. It must agree with
// FixedBytes and with the type ConvertCell copies out of the buffer; change the three together.
SQLSMALLINT CTypeFor(ODBCResultReader::Kind kind) {
    using K = ODBCResultReader::Kind;
    switch (kind) {
    case K::Bool:
        return SQL_C_BIT;
    case K::Int:
        return SQL_C_SBIGINT;
    case K::Real:
    case K::Decimal:
        return SQL_C_DOUBLE;
    case K::Date:
        return SQL_C_TYPE_DATE;
    case K::Timestamp:
        return SQL_C_TYPE_TIMESTAMP;
    case K::String:
    case K::Unsupported:
        return SQL_C_WCHAR;
    }
    return SQL_C_WCHAR;
}

// Zero means the kind alone does not fix the size: Bind works out the width of text from the
// declared length.
SQLLEN FixedBytes(ODBCResultReader::Kind kind) {
    using K = ODBCResultReader::Kind;
    switch (kind) {
    case K::Bool:
        return 1;
    case K::Int:
        return sizeof(std::int64_t);
    case K::Real:
    case K::Decimal:
        return sizeof(double);
    case K::Date:
        return sizeof(SQL_DATE_STRUCT);
    case K::Timestamp:
        return sizeof(SQL_TIMESTAMP_STRUCT);
    case K::String:
    case K::Unsupported:
        return 0;
    }
    return 0;
}

// Derives kind, type and isLong from sqlType, size and digits, so those three must be filled in
// first. isLong is only ever raised here, never cleared.
void Classify(ODBCResultReader::Column& c) {
    using K = ODBCResultReader::Kind;
    auto set = [&c](K kind, DataType type) {
        c.kind = kind;
        c.type = type;
    };
    switch (c.sqlType) {
    case SQL_BIT:
        set(K::Bool, DT_BOOLEAN);
        break;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        set(K::Int, DT_INTEGER);
        break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        set(K::Real, DT_REAL);
        break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // A scale of 0 and at most 18 digits fits a 64-bit integer, whose limit is about 9.22e18.
        // DECIMAL(18,0) becomes Int; DECIMAL(19,0), DECIMAL(10,2) and an unknown size of 0 stay
        // Decimal.
        if (c.digits == 0 && c.size > 0 && c.size <= 18)
            set(K::Int, DT_INTEGER);
        else
            set(K::Decimal, DT_REAL);
        break;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        set(K::Date, DT_DATE);
        break;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        set(K::Timestamp, DT_DATETIME);
        break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        // no value type holds bytes: the column reads as unrepresentable strings, without fetching
        set(K::Unsupported, DT_STRING);
        break;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        set(K::String, DT_STRING);
        c.isLong = true;
        break;
    case SQL_GUID:
        set(K::String, DT_STRING);
        // The text form of a GUID has 36 characters, hyphens included; a driver reporting a
        // smaller size would otherwise get too small a buffer.
        c.size = std::max<SQLULEN>(c.size, 36);
        break;
    default:
        // character, time, interval and driver-specific types read as text
        set(K::String, DT_STRING);
        // A size of 0 gives no length to allocate for. A declared 8000 characters is still bound,
        // 8001 is long.
        if (c.size == 0 || c.size > ODBCResultReader::kMaxBoundChars)
            c.isLong = true;
        break;
    }
}

// A driver that refuses the question counts as offering none of the extensions, which leads Bind
// to its most cautious path.
SQLUINTEGER InfoOrZero(const ODBCStatement& s, SQLUSMALLINT info) {
    try {
        return s.Connection().GetInfoUInt(info);
    } catch (const DataSourceException&) {
        return 0;
    }
}

// Drivers whose SQLGetData after SQLSetPos(SQL_POSITION) reads the positioned row of a block. The
// SQL_GD_BLOCK flag alone is not trusted: MariaDB Connector/ODBC 3.1 sets it and reads the block's
// first row instead.
bool RereadsPositionedRows(const ODBCStatement& s) {
    static constexpr std::u16string_view kDrivers[] = {u"psqlodbcw.so", u"psqlodbca.so"};
    TString name;
    try {
        name = s.Connection().GetInfoString(SQL_DRIVER_NAME);
    } catch (const DataSourceException&) {
        return false;
    }
    // The comparison is exact, including case: a driver reporting another spelling is treated as
    // unable to reread.
    return std::find(std::begin(kDrivers), std::end(kDrivers), std::u16string_view(name.str())) !=
           std::end(kDrivers);
}

[[noreturn]] void ThrowTruncated(const ODBCResultReader::Column& c, const ODBCStatement& s) {
    DataSourceException e(
        TString::Format(u"The value of column \"%s\" is longer than the %d characters the driver "
                        u"declared",
                        c.name, static_cast<long long>(c.size)),
        DataSourceExceptionType::TruncationOrBinding);
    e.SetQueryString(s.QueryText());
    e.Throw();
}

void ToDate(const SQL_DATE_STRUCT& d, DataValue& out) {
    // An impossible date becomes a special value instead of an exception, so one bad cell does not
    // end the reading of the result.
    if (DateTime::IsValid(d.year, d.month, d.day))
        out.SetDate(DateTime(d.year, d.month, d.day));
    else
        out.SetSpecial(DataValue::SV_UNREPRESENTABLE, DT_DATE);
}

void ToTimestamp(const SQL_TIMESTAMP_STRUCT& t, DataValue& out) {
    // ODBC gives the fraction in billionths of a second: 500000000 becomes 0.5.
    const double fraction = static_cast<double>(t.fraction) / 1e9;
    if (DateTime::IsValid(t.year, t.month, t.day, t.hour, t.minute, t.second, fraction))
        out.SetDatetime(DateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, fraction));
    else
        out.SetSpecial(DataValue::SV_UNREPRESENTABLE, DT_DATETIME);
}

} // namespace

// Runs the same classification as a real result column, so a type predicted from catalogue values
// matches what a reader delivers for the same size and digits.
DataType ODBCResultReader::DataTypeFor(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits) {
    Column c;
    c.sqlType = sqlType;
    c.size = size;
    c.digits = digits;
    Classify(c);
    return c.type;
}

// Bind relies on the kinds and sizes that Describe stores, so the order is fixed. The statement is
// held by reference and must outlive the reader, because Close still uses its handle.
ODBCResultReader::ODBCResultReader(ODBCStatement& statement, std::size_t blockBytes)
    : m_statement(statement), m_blockBytes(std::max<std::size_t>(blockBytes, 1)) {
    Describe();
    Bind();
}

ODBCResultReader::~ODBCResultReader() {
    try {
        Close();
    } catch (...) {
        // closing a cursor has nothing to report to a destructor
    }
}

void ODBCResultReader::Describe() {
    const SQLSMALLINT count = m_statement.NumResultCols();
    m_columns.resize(static_cast<std::size_t>(count));
    for (SQLSMALLINT i = 0; i < count; ++i) {
        Column& c = m_columns[static_cast<std::size_t>(i)];
        std::u16string name(256, u'\0');
        SQLSMALLINT nameLength = 0, nullable = SQL_NULLABLE_UNKNOWN;
        // ODBC numbers columns from 1, m_columns from 0.
        m_statement.Check(SQLDescribeColW(m_statement.Handle(), static_cast<SQLUSMALLINT>(i + 1),
                                          reinterpret_cast<SQLWCHAR*>(name.data()),
                                          static_cast<SQLSMALLINT>(name.size()), &nameLength, &c.sqlType,
                                          &c.size, &c.digits, &nullable),
                          u"Describing the result columns failed");
        // The driver reports the full name length even when it cut the name to fit. The buffer
        // holds 255 units plus the terminator, so a 300-unit name is kept as its first 255.
        name.resize(
            std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0)), 255));
        c.name = TString(std::move(name));
        // Unknown nullability counts as nullable.
        c.nullable = nullable != SQL_NO_NULLS;
        Classify(c);
    }
}

void ODBCResultReader::Bind() {
    // A statement without result columns has no cursor to fetch from; marking it done makes
    // NextRow return false without calling SQLFetch.
    if (m_columns.empty()) {
        m_done = true;
        return;
    }
    const auto firstLong =
        std::find_if(m_columns.begin(), m_columns.end(), [](const Column& c) { return c.isLong; });
    // Long columns lead to one of three layouts. If the driver can reread a block's rows, they are
    // bound with a limited buffer and blocks stay large. If SQLGetData works on any column, only
    // the long ones use it. Otherwise every fetchable column from the first long one onward does:
    // with an id, a long text and an amount, the amount is read through SQLGetData too.
    if (firstLong != m_columns.end()) {
        const SQLUINTEGER extensions = InfoOrZero(m_statement, SQL_GETDATA_EXTENSIONS);
        constexpr SQLUINTEGER kRereadable = SQL_GD_ANY_COLUMN | SQL_GD_BLOCK | SQL_GD_BOUND;
        // All three abilities are needed together: reading a column that precedes the last bound
        // one, reading within a block of several rows, and reading a column that is already bound.
        if ((extensions & kRereadable) == kRereadable && RereadsPositionedRows(m_statement)) {
            // the driver positions on a row of the block (SQLSetPos) and reads a bound column of it
            // again, so a long column need not stop block fetching
            for (Column& c : m_columns)
                if (c.isLong && c.kind == Kind::String) {
                    c.isLong = false;
                    c.boundLong = true;
                }
        } else if ((extensions & SQL_GD_ANY_COLUMN) == 0) {
            // without SQL_GD_ANY_COLUMN, SQLGetData works only on columns after the last bound one
            for (auto it = firstLong; it != m_columns.end(); ++it)
                if (it->kind != Kind::Unsupported)
                    it->isLong = true;
        }
    }
    // Computed only now, because the branches above may have cleared or raised isLong.
    const bool anyLong =
        std::any_of(m_columns.begin(), m_columns.end(), [](const Column& c) { return c.isLong; });

    m_buffers.resize(m_columns.size());
    SQLLEN rowBytes = 0;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        Buffer& b = m_buffers[i];
        b.cType = CTypeFor(c.kind);
        // Leaves elementBytes at 0, which makes the binding loop below pass over the column.
        if (c.kind == Kind::Unsupported || c.isLong)
            continue;
        // a character may take two UTF-16 units, plus the terminator
        const SQLULEN chars = c.boundLong ? kLongBoundChars : std::max<SQLULEN>(c.size, 1);
        // A declared size of 10 gives (2 * 10 + 1) * 2 = 42 bytes; a bound long column gets (2 *
        // 1024 + 1) * 2 = 4098.
        b.elementBytes =
            c.kind == Kind::String ? static_cast<SQLLEN>((2 * chars + 1) * 2) : FixedBytes(c.kind);
        rowBytes += b.elementBytes + static_cast<SQLLEN>(sizeof(SQLLEN));
    }
    // SQLGetData without rereading needs the cursor on a single row, hence 1. Otherwise the memory
    // limit decides: with the default 4194304 bytes and 8-byte indicators, a lone bound long
    // column takes 4106 bytes a row and gets 1021 rows.
    SQLULEN rows =
        anyLong
            ? 1
            : static_cast<SQLULEN>(m_blockBytes / static_cast<std::size_t>(std::max<SQLLEN>(rowBytes, 1)));
    // A row wider than the whole limit divides to 0 and is raised to 1, so blockBytes can be
    // exceeded by a single wide row. Narrow rows stop at 4096.
    rows = std::clamp<SQLULEN>(rows, 1, kMaxRowsPerBlock);

    SQLHSTMT h = m_statement.Handle();
    m_statement.Check(
        SQLSetStmtAttrW(h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
        u"Setting column-wise binding failed");
    m_statement.Check(SQLSetStmtAttrW(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0),
                      u"Setting the row-array size failed");
    // the driver may have lowered it (01S02)
    SQLULEN actual = rows;
    // The final count must be known before any array is sized, since the driver fills as many
    // elements as this attribute says. If it cannot be read back, the requested count stands.
    if (SQL_SUCCEEDED(SQLGetStmtAttrW(h, SQL_ATTR_ROW_ARRAY_SIZE, &actual, 0, nullptr)) && actual >= 1)
        rows = actual;
    m_rowsPerBlock = rows;
    // The driver keeps this array's address from the next call on, so it must not be resized
    // afterwards. Entries start as SQL_ROW_NOROW, which NextRow skips.
    m_rowStatus.assign(rows, SQL_ROW_NOROW);
    m_statement.Check(SQLSetStmtAttrW(h, SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data(), 0),
                      u"Setting the row-status array failed");
    m_statement.Check(SQLSetStmtAttrW(h, SQL_ATTR_ROWS_FETCHED_PTR, &m_rowsFetched, 0),
                      u"Setting the rows-fetched pointer failed");

    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        Buffer& b = m_buffers[i];
        if (b.elementBytes == 0)
            continue;
        // Allocated before SQLBindCol takes the addresses; resizing either vector later would
        // leave the driver writing to freed memory.
        b.data.assign(static_cast<std::size_t>(b.elementBytes) * rows, std::byte{0});
        b.indicators.assign(rows, 0);
        m_statement.Check(SQLBindCol(h, static_cast<SQLUSMALLINT>(i + 1), b.cType, b.data.data(),
                                     b.elementBytes, b.indicators.data()),
                          u"Binding a result column failed");
    }
}

bool ODBCResultReader::FetchBlock() {
    // Cleared first so that a fetch that ends or fails cannot leave the previous block's count
    // behind.
    m_rowsFetched = 0;
    const SQLRETURN rc = SQLFetch(m_statement.Handle());
    if (rc == SQL_NO_DATA) {
        m_done = true;
        return false;
    }
    m_statement.Check(rc, u"Fetching rows failed");
    // Moves to the new block's first row only after the fetch has passed its check.
    m_position = 0;
    return m_rowsFetched > 0;
}

void ODBCResultReader::ReadBound(std::size_t column, std::size_t row, DataValue& out) {
    const Buffer& b = m_buffers[column];
    if (m_columns[column].boundLong) {
        const SQLLEN ind = b.indicators[row];
        // The indicator gives the value's whole length, even when only part fitted. With 4098
        // bytes there is room for 4096, or 2048 units: a value of 3000 units reports 6000 and is
        // read again. SQL_NO_TOTAL means the length is unknown, so that is read again too.
        if (ind == SQL_NO_TOTAL || ind > b.elementBytes - static_cast<SQLLEN>(sizeof(char16_t))) {
            // longer than the bound part: the whole value again, from the row's position
            m_statement.Check(SQLSetPos(m_statement.Handle(), static_cast<SQLSETPOSIROW>(row + 1),
                                        SQL_POSITION, SQL_LOCK_NO_CHANGE),
                              u"Positioning on a row of the block failed");
            ReadLong(column, out);
            // the value read again must begin with the part the block holds: never another row's
            const std::u16string_view bound(
                reinterpret_cast<const char16_t*>(b.data.data() +
                                                  static_cast<std::size_t>(b.elementBytes) * row),
                static_cast<std::size_t>(b.elementBytes) / sizeof(char16_t) - 1);
            // Ends at the terminator in case the driver filled less than the buffer could hold.
            const std::u16string_view prefix = bound.substr(0, bound.find(u'\0'));
            // The indicator has already shown that the value is not null, so a null here also
            // means that another row was read.
            if (out.IsNull() || !std::u16string_view(out.GetText().str()).starts_with(prefix)) {
                DataSourceException e(TString::Format(u"The driver did not read the long value of column "
                                                      u"\"%s\" again from its row",
                                                      m_columns[column].name),
                                      DataSourceExceptionType::TruncationOrBinding);
                e.SetQueryString(m_statement.QueryText());
                e.Throw();
            }
            return;
        }
    }
    // Reached by ordinary bound columns and by long values that fitted their bound part.
    ConvertCell(m_columns[column], b.data.data() + static_cast<std::size_t>(b.elementBytes) * row,
                b.indicators[row], b.elementBytes, out);
}

// Shared by bound cells and single SQLGetData reads. The null test comes first because the driver
// need not write the buffer for a null.
void ODBCResultReader::ConvertCell(const Column& c, const std::byte* p, SQLLEN ind, SQLLEN elementBytes,
                                   DataValue& out) const {
    if (ind == SQL_NULL_DATA) {
        out.SetSpecial(DataValue::SV_NULL, c.type);
        return;
    }
    switch (c.kind) {
    case Kind::Bool:
        out.SetBool(*reinterpret_cast<const unsigned char*>(p) != 0);
        break;
    case Kind::Int: {
        std::int64_t v;
        // Copied rather than cast, since the bytes need not be aligned for the type.
        std::memcpy(&v, p, sizeof v);
        out.SetInt(v);
        break;
    }
    case Kind::Real: {
        double v;
        std::memcpy(&v, p, sizeof v);
        out.SetReal(v);
        break;
    }
    case Kind::Decimal: {
        double v;
        std::memcpy(&v, p, sizeof v);
        // The value arrives as a double; the column's precision and scale are passed along with
        // it.
        out.SetDecimal(v, static_cast<int>(c.size), c.digits);
        break;
    }
    case Kind::Date: {
        SQL_DATE_STRUCT d;
        std::memcpy(&d, p, sizeof d);
        ToDate(d, out);
        break;
    }
    case Kind::Timestamp: {
        SQL_TIMESTAMP_STRUCT t;
        std::memcpy(&t, p, sizeof t);
        ToTimestamp(t, out);
        break;
    }
    case Kind::String: {
        // The last two bytes are reserved for the terminator, so a longer indicator means the text
        // was cut. In a 42-byte element up to 40 bytes pass, and dividing by 2 gives 20 units.
        if (ind == SQL_NO_TOTAL || ind > elementBytes - static_cast<SQLLEN>(sizeof(char16_t)))
            ThrowTruncated(c, m_statement);
        out.SetString(Collation::s_unknown, TString(reinterpret_cast<const char16_t*>(p),
                                                    static_cast<std::size_t>(ind) / sizeof(char16_t)));
        break;
    }
    case Kind::Unsupported:
        out.SetSpecial(DataValue::SV_UNREPRESENTABLE, c.type);
        break;
    }
}

// Reads from the row the cursor stands on, so a one-row SQLFetch or ReadBound's SQLSetPos must
// come first.
void ODBCResultReader::ReadLong(std::size_t column, DataValue& out) {
    const Column& c = m_columns[column];
    SQLHSTMT h = m_statement.Handle();
    const SQLUSMALLINT number = static_cast<SQLUSMALLINT>(column + 1);
    if (c.kind != Kind::String) {
        // a fixed-size column after a long one: same conversion, read through SQLGetData
        alignas(16) std::byte value[32] = {};
        // The largest fixed value is the 16-byte timestamp, well within the 32 bytes.
        const SQLLEN bytes = FixedBytes(c.kind);
        SQLLEN ind = 0;
        m_statement.Check(SQLGetData(h, number, CTypeFor(c.kind), value, bytes, &ind),
                          u"Reading a column failed");
        ConvertCell(c, value, ind, bytes, out);
        return;
    }
    std::u16string text;
    // one buffer for every read: long columns are read for each row
    if (m_chunk.empty())
        m_chunk.resize(8192);
    const SQLLEN chunkBytes = static_cast<SQLLEN>(m_chunk.size() * sizeof(char16_t));
    // Each call continues where the last one stopped. A text of 20000 units arrives as 8191, 8191
    // and 3618, since every full chunk gives up one unit to the terminator.
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN rc = SQLGetData(h, number, SQL_C_WCHAR, m_chunk.data(), chunkBytes, &ind);
        // Everything was already delivered by earlier calls; the text gathered so far is complete.
        if (rc == SQL_NO_DATA)
            break;
        m_statement.Check(rc, u"Reading a long column failed");
        if (ind == SQL_NULL_DATA) {
            out.SetSpecial(DataValue::SV_NULL, c.type);
            return;
        }
        const SQLLEN room = chunkBytes - static_cast<SQLLEN>(sizeof(char16_t));
        // The indicator counts what was left before this call, which can exceed what was written,
        // so it is capped at the room in the chunk.
        const SQLLEN got = (ind == SQL_NO_TOTAL || ind > room) ? room : ind;
        text.append(m_chunk.data(), static_cast<std::size_t>(got) / sizeof(char16_t));
        // Plain success marks the last part. Success with information usually means more follows;
        // if it was some other warning, the next call returns SQL_NO_DATA and ends the loop.
        if (rc == SQL_SUCCESS)
            break;
    }
    out.SetString(Collation::s_unknown, TString(std::move(text)));
}

bool ODBCResultReader::NextRow(std::vector<DataValue>& row) {
    if (m_done || m_closed)
        return false;
    for (;;) {
        // Both counters start at 0, so the first call fetches the first block.
        if (m_position >= m_rowsFetched && !FetchBlock())
            return false;
        // Advanced before the status is looked at: a skipped row is not visited twice, and a call
        // after a row error goes on with the following row.
        const std::size_t r = m_position++;
        const SQLUSMALLINT status = m_rowStatus[r];
        if (status == SQL_ROW_NOROW || status == SQL_ROW_DELETED)
            continue;
        if (status == SQL_ROW_ERROR) {
            DataSourceException e(u"The driver could not read a row of the result",
                                  DataSourceExceptionType::General);
            e.SetQueryString(m_statement.QueryText());
            e.Throw();
        }
        row.resize(m_columns.size());
        // Left to right matters: unless a driver offers SQL_GD_ANY_ORDER, SQLGetData must be
        // called in ascending column order within a row.
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].isLong)
                ReadLong(i, row[i]);
            else
                ReadBound(i, r, row[i]);
        }
        return true;
    }
}

void ODBCResultReader::Close() {
    if (m_closed)
        return;
    // Set before the calls below, so a second Close, such as the destructor's after an explicit
    // one, does nothing.
    m_closed = true;
    SQLHSTMT h = m_statement.Handle();
    // Return codes are ignored on purpose here and below: cleanup goes on to the next step even if
    // one fails.
    SQLFreeStmt(h, SQL_CLOSE);
    SQLFreeStmt(h, SQL_UNBIND);
    // the statement may be reused: its attributes must not point into this reader's memory
    SQLSetStmtAttrW(h, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
    SQLSetStmtAttrW(h, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    // Back to one row per fetch, so later use of the statement does not inherit this reader's
    // block size.
    SQLSetStmtAttrW(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
}
