#pragma once
// A prepared statement of a data-engine database: binds DataValues to its parameters and reads its
// result columns as DataValues. Movable, not copyable; finalised when destroyed.

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/DataType.h"
#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntPtr.h"

#include <string>
#include <vector>

struct sqlite3_stmt;
class DataEngineDatabase;

class DataEngineStatement {
public:
    DataEngineStatement() = default;
    DataEngineStatement(RefCntPtr<DataEngineDatabase> db, sqlite3_stmt* statement, TString sql);
    DataEngineStatement(DataEngineStatement&& other) noexcept;
    DataEngineStatement& operator=(DataEngineStatement&& other) noexcept;
    ~DataEngineStatement();
    DataEngineStatement(const DataEngineStatement&) = delete;
    DataEngineStatement& operator=(const DataEngineStatement&) = delete;

    bool IsValid() const noexcept { return m_statement != nullptr; }
    const TString& GetSQL() const noexcept { return m_sql; }

    int GetParameterCount() const;
    // Parameters count from 0. A special value binds NULL; a value of another type than the column's
    // is converted first (DataValueOperators::ExplicitCast). Dates are stored as 'YYYY-MM-DD' text,
    // date-times as 'YYYY-MM-DD HH:MM:SS[.ffffff]', booleans as 0 and 1. Texts are bound as UTF-8
    // from a buffer of the statement that lives until that parameter is bound again.
    void Bind(int index, const DataValue& value, DataType columnType);
    void Bind(int index, const DataValue& value) { Bind(index, value, value.GetType()); }
    // True while a row is current; false at the end. Throws DataSourceException on an error.
    bool Step();
    // Makes the statement ready to run again; the bindings stay.
    void Reset();
    void ClearBindings();
    void Finalize() noexcept;

    int GetColumnCount() const;
    TString GetColumnName(int column) const;
    // The declared type of a table column; empty for an expression.
    TString GetColumnDeclaredType(int column) const;
    // The storage class's type of the current row's value (DT_UNKNOWN for NULL).
    DataType GetColumnStorageType(int column) const;
    // The current row's value as the type: NULL gives the type's null; text that is no value of the
    // type (a damaged date) gives the unrepresentable value.
    DataValue GetColumnValue(int column, DataType type, const Collation& collation) const;
    void ReadColumnValue(int column, DataType type, const Collation& collation, DataValue& out) const;

private:
    // The cleared buffer of a parameter (1-based).
    std::string& TextBuffer(int parameter);

    RefCntPtr<DataEngineDatabase> m_db;
    sqlite3_stmt* m_statement = nullptr;
    TString m_sql;
    std::vector<std::string> m_text;
    std::string m_outOfRange;
};
