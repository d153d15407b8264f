/*
 * Turns queued tuples into bulk executions of one prepared INSERT. InsertTuple queues rows and
 * calls Flush once the batch is full; Flush lets Describe pick a column's C and SQL types, sizes
 * its buffer for the batch, has Store write one value per row, then binds the buffers and executes
 * once. The first Flush switches autocommit off and later ones share that transaction. Callers
 * must finish with Commit, which sends the last partial batch; without it the destructor rolls
 * back what was sent and drops queued rows. With 1000 rows a batch, 2500 tuples make executions of
 * 1000, 1000 and 500 rows.
 */
#include "platform/zynmixins/ODBCDataInserter.h"

#include "platform/zyncore/Log.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zynmixins/ODBCConnection.h"
#include "platform/zynmixins/ODBCDiagnostics.h"

#include <algorithm>
#include <cstring>
#include <sqlucode.h>

namespace {

// The binding of one insert column for one batch: data holds elementBytes per row, back to back,
// and indicators holds one byte length or SQL_NULL_DATA per row.
struct ParamColumn {
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 0;
    SQLSMALLINT digits = 0;
    // Distance in bytes from one row's value to the next; 0 after Describe means the width depends
    // on the batch and Flush has to work it out.
    SQLLEN elementBytes = 0;
    std::vector<std::byte> data;
    std::vector<SQLLEN> indicators;
};

// Replaces the whole of p, buffers included, so it has to run before they are filled. The
// timestamp size of 26 is the 20 characters up to the decimal point plus 6 fraction digits.
void Describe(DataType type, ParamColumn& p) {
    switch (type) {
    case DT_INTEGER:
        p = {SQL_C_SBIGINT, SQL_BIGINT, 19, 0, sizeof(std::int64_t), {}, {}};
        break;
    case DT_REAL:
        p = {SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, sizeof(double), {}, {}};
        break;
    case DT_BOOLEAN:
        p = {SQL_C_BIT, SQL_BIT, 1, 0, 1, {}, {}};
        break;
    case DT_DATE:
        p = {SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, sizeof(SQL_DATE_STRUCT), {}, {}};
        break;
    case DT_DATETIME:
        p = {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 26, 6, sizeof(SQL_TIMESTAMP_STRUCT), {}, {}};
        break;
    case DT_STRING:
    case DT_UNKNOWN:
    default:
        p = {SQL_C_WCHAR, SQL_WVARCHAR, 0, 0, 0, {}, {}};
        break;
    }
}

void Store(const DataValue& v, DataType type, std::byte* at, SQLLEN elementBytes, SQLLEN& indicator) {
    // Special values go out as SQL NULL; the slot is left untouched, because the driver then looks
    // at the indicator alone.
    if (v.IsSpecial()) {
        indicator = SQL_NULL_DATA;
        return;
    }
    switch (type) {
    case DT_INTEGER: {
        const std::int64_t x = v.GetInt();
        std::memcpy(at, &x, sizeof x);
        indicator = sizeof x;
        break;
    }
    case DT_REAL: {
        const double x = v.GetReal();
        std::memcpy(at, &x, sizeof x);
        indicator = sizeof x;
        break;
    }
    case DT_BOOLEAN:
        *reinterpret_cast<unsigned char*>(at) = v.GetBool() ? 1 : 0;
        indicator = 1;
        break;
    case DT_DATE: {
        // A date column also takes a datetime value, of which just the year, month and day are
        // sent.
        const DateTime d = v.GetType() == DT_DATETIME ? v.GetDatetime() : v.GetDate();
        SQL_DATE_STRUCT s{static_cast<SQLSMALLINT>(d.GetYear()), static_cast<SQLUSMALLINT>(d.GetMonth()),
                          static_cast<SQLUSMALLINT>(d.GetDay())};
        std::memcpy(at, &s, sizeof s);
        indicator = sizeof s;
        break;
    }
    case DT_DATETIME: {
        const DateTime d = v.GetType() == DT_DATE ? v.GetDate() : v.GetDatetime();
        // The fraction field of the ODBC struct counts nanoseconds, hence the factor 1000: 250000
        // microseconds become 250000000.
        SQL_TIMESTAMP_STRUCT s{static_cast<SQLSMALLINT>(d.GetYear()),
                               static_cast<SQLUSMALLINT>(d.GetMonth()),
                               static_cast<SQLUSMALLINT>(d.GetDay()),
                               static_cast<SQLUSMALLINT>(d.GetHour()),
                               static_cast<SQLUSMALLINT>(d.GetMinute()),
                               static_cast<SQLUSMALLINT>(d.GetSecond()),
                               static_cast<SQLUINTEGER>(d.GetMicroseconds()) * 1000u};
        std::memcpy(at, &s, sizeof s);
        indicator = sizeof s;
        break;
    }
    default: {
        // The text must be obtained exactly as Flush does when it measures the batch, or it might
        // not fit its slot.
        const TString text = v.GetType() == DT_STRING ? v.GetText() : v.GetString();
        const SQLLEN bytes = static_cast<SQLLEN>(text.size() * sizeof(char16_t));
        std::memcpy(at, text.data(), static_cast<std::size_t>(std::min(bytes, elementBytes)));
        indicator = bytes;
        break;
    }
    }
}

} // namespace

ODBCDataInserter::ODBCDataInserter(ODBCConnection& connection, const TString& insertSql,
                                   const MetadataRecordList& columns, std::size_t batchRows)
    : m_connection(connection), m_statement(std::make_unique<ODBCStatement>(connection)),
      m_batchRows(std::max<std::size_t>(batchRows, 1)) {
    for (const MetadataRecord& c : columns)
        m_types.push_back(c.GetLocalType());
    m_statement->Prepare(insertSql);
    m_pending.reserve(m_batchRows);
}

ODBCDataInserter::~ODBCDataInserter() {
    if (m_inTransaction && !m_committed) {
        // an abandoned insert leaves nothing behind
        try {
            // The rollback has to come first: in ODBC, switching autocommit on commits a
            // transaction that is still open.
            m_connection.Rollback();
            m_connection.SetAutoCommit(true);
        } catch (const VeltaraException& e) {
            LogMessage(3, u"ODBCDataInserter::~ODBCDataInserter : " + e.CollateMessagesForLog());
        }
    }
}

void ODBCDataInserter::InsertTuple(const TupleRef& tuple) {
    if (!tuple)
        return;
    // Checked before queuing, because Flush reads one value per insert column from each queued
    // row.
    if (tuple->GetCount() != m_types.size())
        throw DataSourceException(TString::Format(u"A row of %d values cannot fill %d insert columns",
                                                  static_cast<long long>(tuple->GetCount()),
                                                  static_cast<long long>(m_types.size())),
                                  DataSourceExceptionType::TruncationOrBinding);
    m_pending.push_back(tuple);
    if (m_pending.size() >= m_batchRows)
        Flush();
}

void ODBCDataInserter::Flush() {
    if (m_pending.empty())
        return;
    // The flag is set only after autocommit is really off, so the destructor does not roll back a
    // transaction that never began.
    if (!m_inTransaction) {
        m_connection.SetAutoCommit(false);
        m_inTransaction = true;
    }
    const std::size_t rows = m_pending.size();
    std::vector<ParamColumn> params(m_types.size());
    for (std::size_t c = 0; c < m_types.size(); ++c) {
        ParamColumn& p = params[c];
        Describe(m_types[c], p);
        if (p.elementBytes == 0) {
            // strings: the longest text of this batch sets the element width
            std::size_t longest = 1;
            // For the texts "ab" and "abcde" longest ends at 5, giving a column size of 5
            // characters and slots of 12 bytes including a terminator; the indicators become 4 and
            // 10. Starting at 1 avoids a column size of 0 when all texts are empty or null.
            for (const TupleRef& t : m_pending) {
                const DataValue& v = t->GetDataValue(c);
                if (!v.IsSpecial())
                    longest =
                        std::max(longest, (v.GetType() == DT_STRING ? v.GetText() : v.GetString()).size());
            }
            p.columnSize = longest;
            p.elementBytes = static_cast<SQLLEN>((longest + 1) * sizeof(char16_t));
        }
        p.data.assign(static_cast<std::size_t>(p.elementBytes) * rows, std::byte{0});
        p.indicators.assign(rows, 0);
        for (std::size_t r = 0; r < rows; ++r)
            Store(m_pending[r]->GetDataValue(c), m_types[c],
                  p.data.data() + static_cast<std::size_t>(p.elementBytes) * r, p.elementBytes,
                  p.indicators[r]);
    }

    SQLHSTMT h = m_statement->Handle();
    // The driver writes the outcome of each row into status and the number of rows it handled into
    // processed during SQLExecute, so both must outlive that call.
    std::vector<SQLUSMALLINT> status(rows, SQL_PARAM_UNUSED);
    SQLULEN processed = 0;
    m_statement->SetAttribute(SQL_ATTR_PARAM_BIND_TYPE,
                              reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN));
    m_statement->SetAttribute(SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(rows));
    m_statement->SetAttribute(SQL_ATTR_PARAM_STATUS_PTR, status.data());
    m_statement->SetAttribute(SQL_ATTR_PARAMS_PROCESSED_PTR, &processed);
    for (std::size_t c = 0; c < params.size(); ++c) {
        ParamColumn& p = params[c];
        // Binding stores addresses that SQLExecute reads later, so neither params nor its buffers
        // may be resized in between. ODBC numbers parameters from 1.
        m_statement->Check(SQLBindParameter(h, static_cast<SQLUSMALLINT>(c + 1), SQL_PARAM_INPUT, p.cType,
                                            p.sqlType, p.columnSize, p.digits, p.data.data(), p.elementBytes,
                                            p.indicators.data()),
                           u"Binding an insert parameter failed");
    }
    const SQLRETURN rc = SQLExecute(h);
    // the buffers die with this call: the statement must not keep pointing at them
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    m_statement->SetAttribute(SQL_ATTR_PARAM_STATUS_PTR, nullptr);
    m_statement->SetAttribute(SQL_ATTR_PARAMS_PROCESSED_PTR, nullptr);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        ODBCDiagnostics::ThrowStatementError(SQL_HANDLE_STMT, h, u"Inserting rows failed",
                                             m_statement->QueryText());
    // An array execution can succeed as a whole while single rows fail, so each handled row is
    // looked at. m_rows still counts earlier batches only: after one batch of 1000, r = 4 is
    // reported as row 1005.
    for (std::size_t r = 0; r < rows && r < processed; ++r)
        if (status[r] == SQL_PARAM_ERROR)
            ODBCDiagnostics::ThrowStatementError(
                SQL_HANDLE_STMT, h,
                TString::Format(u"Inserting row %d failed", static_cast<long long>(m_rows + r + 1)),
                m_statement->QueryText());
    m_rows += rows;
    m_pending.clear();
}

// If the flush or the commit throws, m_inTransaction stays set and m_committed stays false, so the
// destructor rolls back. When no row was ever queued there is no transaction and only the flag
// changes.
void ODBCDataInserter::Commit() {
    Flush();
    if (m_inTransaction) {
        m_connection.Commit();
        m_connection.SetAutoCommit(true);
        m_inTransaction = false;
    }
    m_committed = true;
}
