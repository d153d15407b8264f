#pragma once
// The column kinds the MySQL connectors test by remote type. Records carry OLE DB type codes where a
// connector wrote them (129 narrow string, 130 wide string, 128 bytes, 20 eight-byte integer) and ODBC
// SQL types where the ODBC layer described a result; both forms count.

#include <sqlext.h>

namespace MySQLRemoteTypes {

inline constexpr long kNarrowString = 129; // DBTYPE_STR
inline constexpr long kWideString = 130;   // DBTYPE_WSTR

inline bool IsNarrowString(long remoteType) {
    return remoteType == kNarrowString || remoteType == SQL_CHAR || remoteType == SQL_VARCHAR ||
           remoteType == SQL_LONGVARCHAR;
}

inline bool IsWideString(long remoteType) {
    return remoteType == kWideString || remoteType == SQL_WCHAR || remoteType == SQL_WVARCHAR ||
           remoteType == SQL_WLONGVARCHAR;
}

inline bool IsBytes(long remoteType) {
    return remoteType == 128 || remoteType == SQL_BINARY || remoteType == SQL_VARBINARY ||
           remoteType == SQL_LONGVARBINARY;
}

inline bool IsEightByteInteger(long remoteType) {
    return remoteType == 20 || remoteType == SQL_BIGINT;
}

inline bool IsDate(long remoteType) {
    return remoteType == 133 || remoteType == SQL_TYPE_DATE;
}

inline bool IsTime(long remoteType) {
    return remoteType == 134 || remoteType == SQL_TYPE_TIME;
}

// An automation date or a timestamp.
inline bool IsDateTime(long remoteType) {
    return remoteType == 7 || remoteType == 135 || remoteType == SQL_TYPE_TIMESTAMP;
}

} // namespace MySQLRemoteTypes
