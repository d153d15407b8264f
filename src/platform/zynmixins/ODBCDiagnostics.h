#pragma once
// Reads every diagnostic record of an ODBC handle and turns a failed call into a DataSourceException
// whose type follows the SQLSTATE of the first record.

#include "platform/zyncore/Codes.h"
#include "platform/zyncore/TString.h"

#include <sql.h>
#include <vector>

class DataSourceException;

class ODBCDiagnostics {
public:
    struct Record {
        TString sqlState;
        SQLINTEGER nativeError = 0;
        TString message;
    };

    static std::vector<Record> Collect(SQLSMALLINT handleType, SQLHANDLE handle);

    // IM0xx (the driver cannot be loaded or used): 7; 28xxx: 0; anything else: 3. Over several records
    // an IM0xx wins, then a 28xxx; a record of the driver manager itself (a driver that cannot be loaded)
    // counts as IM0xx.
    static DataSourceExceptionType ConnectErrorType(const TString& sqlState);
    // Errors of statements and catalogue calls on an open connection.
    static DataSourceExceptionType StatementErrorType(const TString& sqlState);

    // An exception holding every record (first the action, then one message per record).
    static DataSourceException MakeException(const TString& action, const std::vector<Record>& records,
                                             DataSourceExceptionType type);
    [[noreturn]] static void ThrowConnectError(SQLSMALLINT handleType, SQLHANDLE handle,
                                               const TString& action);
    // The exception carries query as its query text.
    [[noreturn]] static void ThrowStatementError(SQLSMALLINT handleType, SQLHANDLE handle,
                                                 const TString& action, const TString& query = {});
    // Throws ThrowStatementError unless rc succeeded; SQL_NO_DATA counts as success.
    static void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const TString& action,
                      const TString& query = {});
};
