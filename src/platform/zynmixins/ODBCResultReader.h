#pragma once
// Reads the result of an executed ODBC statement in blocks: column-wise buffers bound with row arrays
// (SQL_ATTR_ROW_ARRAY_SIZE), SQLGetData for long columns. Values come out as DataValues.

#include "platform/zyncore/DataType.h"
#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/TString.h"

#include <cstddef>
#include <cstdint>
#include <sqlext.h>
#include <vector>

class ODBCStatement;

class ODBCResultReader {
public:
    // How a column's values are fetched and what DataValue type they become.
    enum class Kind { Bool, Int, Real, Decimal, String, Date, Timestamp, Unsupported };

    struct Column {
        TString name;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        bool nullable = true;
        Kind kind = Kind::String;
        DataType type = DT_STRING;
        // Read with SQLGetData, one row at a time (long and unbounded columns).
        bool isLong = false;
        // A long column bound with a buffer of kLongBoundChars: a longer value is read again with
        // SQLGetData on its row, so long columns do not stop block fetching.
        bool boundLong = false;
    };

    static constexpr std::size_t kDefaultBlockBytes = 4u << 20;
    static constexpr SQLULEN kMaxRowsPerBlock = 4096;
    // Character columns declared longer than this are read as long columns.
    static constexpr SQLULEN kMaxBoundChars = 8000;
    // The bound part of a long column, where the driver can read a row of a block again.
    static constexpr SQLULEN kLongBoundChars = 1024;

    // The local type a column of that ODBC SQL type, size and digits is read as.
    static DataType DataTypeFor(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits);

    // Describes and binds the statement's result. blockBytes bounds the memory of one block.
    explicit ODBCResultReader(ODBCStatement& statement, std::size_t blockBytes = kDefaultBlockBytes);
    ~ODBCResultReader();
    ODBCResultReader(const ODBCResultReader&) = delete;
    ODBCResultReader& operator=(const ODBCResultReader&) = delete;

    const std::vector<Column>& Columns() const { return m_columns; }
    // Rows the driver returns per SQLFetch (1 when a long column needs SQLGetData without block
    // support in the driver).
    SQLULEN RowsPerBlock() const { return m_rowsPerBlock; }

    // Fills row (resized to the column count) with the next row; false at the end of the result.
    // A value longer than its buffer throws DataSourceException type 8 naming the column.
    bool NextRow(std::vector<DataValue>& row);
    // Drops the rest of the result.
    void Close();

private:
    struct Buffer;

    void Describe();
    void Bind();
    bool FetchBlock();
    void ReadBound(std::size_t column, std::size_t rowInBlock, DataValue& out);
    void ReadLong(std::size_t column, DataValue& out);
    void ConvertCell(const Column& c, const std::byte* p, SQLLEN ind, SQLLEN elementBytes,
                     DataValue& out) const;

    ODBCStatement& m_statement;
    std::size_t m_blockBytes;
    std::vector<Column> m_columns;
    std::vector<Buffer> m_buffers;
    std::vector<SQLUSMALLINT> m_rowStatus;
    std::vector<char16_t> m_chunk;
    SQLULEN m_rowsPerBlock = 1;
    SQLULEN m_rowsFetched = 0;
    SQLULEN m_position = 0;
    bool m_done = false;
    bool m_closed = false;
};
