#pragma once
// What one real database supplies to the connector conformance suite: how to log in, its DDL and SQL
// snippets, and flags where the database or its driver differs. Test bodies never ask which database
// they run on; they ask the backend.

#include "platform/zyncore/Codes.h"
#include "platform/zyncore/DataType.h"
#include "platform/zyncore/TString.h"

#include <memory>
#include <optional>
#include <string>

class ConformanceBackend {
public:
    // The column kinds of the all-types table.
    enum class Column { Int, BigInt, Double, Decimal, VarChar, Text, Date, Timestamp, Bool };

    virtual ~ConformanceBackend() = default;
    virtual std::string Name() const = 0;

    // Connect string of the test login; empty with a reason in skipReason when the backend is absent
    // (outside CI only: under CI a missing server fails the test).
    virtual TString ConnectString(std::string& skipReason) const = 0;

    // The type name of a column kind in CREATE TABLE.
    virtual TString TypeName(Column column) const = 0;
    virtual TString DateLiteral(const TString& isoDate) const { return u"DATE '" + isoDate + u"'"; }
    virtual TString TimestampLiteral(const TString& isoStamp) const {
        return u"TIMESTAMP '" + isoStamp + u"'";
    }
    virtual TString BoolLiteral(bool value) const { return value ? u"TRUE" : u"FALSE"; }
    // A SELECT of one column n holding 1..count, computed by the database.
    virtual TString SeriesSelect(int count) const = 0;
    // The schema argument of the catalogue calls for the test's own tables (none: any).
    virtual std::optional<TString> CatalogSchema() const { return std::nullopt; }

    // The local type of a boolean column. Override when the driver reports booleans as integers.
    virtual DataType BoolColumnType() const { return DT_BOOLEAN; }
    // The local type of a decimal column. Override when the driver reports it as something else.
    virtual DataType DecimalColumnType() const { return DT_REAL; }
    // Override for a database that keeps no declared text type (dates and booleans as text).
    virtual DataType DateColumnType() const { return DT_DATE; }
    virtual DataType TimestampColumnType() const { return DT_DATETIME; }

    // Override false for a database without logins (no wrong password, no unknown host).
    virtual bool HasLogin() const { return true; }
    // A connect string with a wrong password, and one naming a host that does not resolve.
    virtual TString WrongPasswordConnectString() const { return {}; }
    virtual TString UnknownHostConnectString() const { return {}; }
    // The exception type of a refused password: drivers differ in the SQLSTATE they report.
    virtual DataSourceExceptionType WrongPasswordType() const {
        return DataSourceExceptionType::IncorrectPassword;
    }
    // The exception type of a syntax error. Override for a driver that reports only HY000.
    virtual DataSourceExceptionType BadSqlType() const { return DataSourceExceptionType::InvalidQuery; }
    // A query of the session's own server-side id, and the statement another session runs to end it;
    // empty when the database has no sessions to lose.
    virtual TString SessionIdSql() const { return {}; }
    virtual TString KillSessionSql(const TString& /*id*/) const { return {}; }
    // Whether the catalogue functions report foreign keys and index statistics.
    virtual bool HasForeignKeyCatalog() const { return true; }
    // A statement creating a stored procedure or function of that name with one integer input
    // parameter p_in, and the one dropping it; empty when the database has none.
    virtual TString CreateProcedureSql(const TString& /*name*/) const { return {}; }
    virtual TString DropProcedureSql(const TString& /*name*/) const { return {}; }
};

// Each backend executable defines this.
std::shared_ptr<ConformanceBackend> MakeConformanceBackend();
