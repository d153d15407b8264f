/*
 * Turns the diagnostics a driver leaves on an ODBC handle into typed exceptions. The throwing
 * methods first call Collect to copy the records, then derive an exception type from the
 * SQLSTATEs, and finally let MakeException join the action and the record texts. Connection errors
 * weigh all records against each other, while statement errors go by the first one and a prefix
 * table. Check is the entry point for callers that just hold a return code.
 */
#include "platform/zynmixins/ODBCDiagnostics.h"

#include "platform/zyndata/DataSourceException.h"

#include <sqlext.h>
#include <sqlucode.h>

namespace {

// A string shorter than the prefix compares unequal, so an empty SQLSTATE matches no row of the
// table.
bool StartsWith(const TString& s, std::u16string_view prefix) {
    return s.str().compare(0, prefix.size(), prefix) == 0;
}

// Maps SQLSTATEs that begin with prefix to an exception type; a prefix can be a two-character
// class or a full five-character state.
struct StateRow {
    std::u16string_view prefix;
    DataSourceExceptionType type;
};

// Longest prefix first within each class; PostgreSQL's own codes come through psqlODBC unchanged.
constexpr StateRow kStatementStates[] = {
    {u"01004", DataSourceExceptionType::TruncationOrBinding    },
    {u"07",    DataSourceExceptionType::TruncationOrBinding    },
    {u"08",    DataSourceExceptionType::ConnectionLost         },
    {u"57P",   DataSourceExceptionType::ConnectionLost         },
    {u"HYT01", DataSourceExceptionType::ConnectionLost         },
    {u"22001", DataSourceExceptionType::TruncationOrBinding    },
    {u"22003", DataSourceExceptionType::ArithmeticAbort        },
    {u"22012", DataSourceExceptionType::ArithmeticAbort        },
    {u"22",    DataSourceExceptionType::General                },
    {u"28",    DataSourceExceptionType::IncorrectPassword      },
    {u"3D",    DataSourceExceptionType::DatabaseNotFound       },
    {u"42S02", DataSourceExceptionType::TableNotFound          },
    {u"42P01", DataSourceExceptionType::TableNotFound          },
    {u"42S22", DataSourceExceptionType::UnknownColumn          },
    {u"42703", DataSourceExceptionType::UnknownColumn          },
    {u"42501", DataSourceExceptionType::InsufficientPermissions},
    {u"42",    DataSourceExceptionType::InvalidQuery           },
    {u"HY001", DataSourceExceptionType::InsufficientResources  },
    {u"53",    DataSourceExceptionType::InsufficientResources  },
    {u"HY008", DataSourceExceptionType::Cancelled              },
    {u"57014", DataSourceExceptionType::Cancelled              },
    {u"IM",    DataSourceExceptionType::DriverCannotConnect    },
};

} // namespace

std::vector<ODBCDiagnostics::Record> ODBCDiagnostics::Collect(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::vector<Record> records;
    if (handle == SQL_NULL_HANDLE)
        return records;
    // ODBC numbers diagnostic records from 1; the loop normally ends when the driver has no record
    // with the next number.
    for (SQLSMALLINT i = 1;; ++i) {
        // Five SQLSTATE characters and the terminator.
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::u16string text(512, u'\0');
        SQLSMALLINT textLength = 0;
        SQLRETURN rc =
            SQLGetDiagRecW(handleType, handle, i, state, &native, reinterpret_cast<SQLWCHAR*>(text.data()),
                           static_cast<SQLSMALLINT>(text.size()), &textLength);
        // One slot is needed for the terminator, so 511 characters fit and 512 do not. Reading a
        // record does not consume it, so the same number is asked for again with enough room: a
        // message of 600 characters gets a buffer of 601.
        if (rc == SQL_SUCCESS_WITH_INFO && textLength >= static_cast<SQLSMALLINT>(text.size())) {
            text.assign(static_cast<std::size_t>(textLength) + 1, u'\0');
            rc = SQLGetDiagRecW(handleType, handle, i, state, &native,
                                reinterpret_cast<SQLWCHAR*>(text.data()),
                                static_cast<SQLSMALLINT>(text.size()), &textLength);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        // Cuts off the terminator and the unused padding; the bounds keep a negative or too large
        // reported length from giving a wrong size.
        text.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(textLength, 0)),
                                          text.size() - 1));
        records.push_back(
            {TString(reinterpret_cast<const char16_t*>(state)), native, TString(std::move(text))});
        // a driver reporting endlessly must not hang the caller
        if (i >= 64)
            break;
    }
    return records;
}

DataSourceExceptionType ODBCDiagnostics::ConnectErrorType(const TString& sqlState) {
    if (StartsWith(sqlState, u"IM0"))
        return DataSourceExceptionType::DriverCannotConnect;
    if (StartsWith(sqlState, u"28"))
        return DataSourceExceptionType::IncorrectPassword;
    return DataSourceExceptionType::UnableToConnect;
}

// The first matching row wins, so a full state has to stand before its class: 42S02 gives
// TableNotFound, while 42601 falls through to "42" and gives InvalidQuery. A state without a row,
// such as HY000, gives General.
DataSourceExceptionType ODBCDiagnostics::StatementErrorType(const TString& sqlState) {
    for (const StateRow& row : kStatementStates)
        if (StartsWith(sqlState, row.prefix))
            return row.type;
    return DataSourceExceptionType::General;
}

DataSourceException ODBCDiagnostics::MakeException(const TString& action, const std::vector<Record>& records,
                                                   DataSourceExceptionType type) {
    std::vector<TString> messages;
    messages.reserve(records.size() + 1);
    messages.push_back(action);
    for (const Record& r : records)
        messages.push_back(TString::Format(u"%s (SQLSTATE %s, native error %d)", r.message, r.sqlState,
                                           static_cast<int>(r.nativeError)));
    // Also reached for a null handle, for which Collect returns nothing; the exception then still
    // carries two messages.
    if (records.empty())
        messages.push_back(u"The ODBC driver reported no diagnostic");
    return DataSourceException(std::move(messages), type);
}

void ODBCDiagnostics::ThrowConnectError(SQLSMALLINT handleType, SQLHANDLE handle, const TString& action) {
    const std::vector<Record> records = Collect(handleType, handle);
    // The most telling record decides: drivers often put a generic 08001 before the specific state.
    DataSourceExceptionType type = DataSourceExceptionType::UnableToConnect;
    // The type only moves up in rank, so the order of the records does not matter: 08001 followed
    // by 28000 ends as IncorrectPassword, and a later IM002 would still replace that with
    // DriverCannotConnect.
    for (const Record& r : records) {
        // unixODBC reports a driver library it cannot load as 01000 from the driver manager itself
        const bool fromDriverManager = r.message.startsWith(u"[unixODBC][Driver Manager]");
        const DataSourceExceptionType t =
            fromDriverManager ? DataSourceExceptionType::DriverCannotConnect : ConnectErrorType(r.sqlState);
        if (t == DataSourceExceptionType::DriverCannotConnect)
            type = t;
        else if (t == DataSourceExceptionType::IncorrectPassword &&
                 type == DataSourceExceptionType::UnableToConnect)
            type = t;
    }
    MakeException(action, records, type).Throw();
}

void ODBCDiagnostics::ThrowStatementError(SQLSMALLINT handleType, SQLHANDLE handle, const TString& action,
                                          const TString& query) {
    const std::vector<Record> records = Collect(handleType, handle);
    // Without records the state is empty, which StatementErrorType maps to General.
    const TString state = records.empty() ? TString() : records.front().sqlState;
    DataSourceException e = MakeException(action, records, StatementErrorType(state));
    if (!query.empty())
        e.SetQueryString(query);
    e.Throw();
}

void ODBCDiagnostics::Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const TString& action,
                            const TString& query) {
    // SQL_SUCCESS_WITH_INFO counts as success too, so warnings pass here without being read. Other
    // codes, SQL_NEED_DATA and SQL_STILL_EXECUTING among them, are treated as errors.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    ThrowStatementError(handleType, handle, action, query);
}
