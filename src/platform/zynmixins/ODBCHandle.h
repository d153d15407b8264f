#pragma once
// Owns one ODBC handle (environment, connection, statement or descriptor) and frees it once.

#include <sql.h>
#include <utility>

class ODBCHandle {
public:
    ODBCHandle() = default;
    ODBCHandle(SQLSMALLINT type, SQLHANDLE handle) : m_type(type), m_handle(handle) {}
    ~ODBCHandle() { Reset(); }
    ODBCHandle(const ODBCHandle&) = delete;
    ODBCHandle& operator=(const ODBCHandle&) = delete;
    ODBCHandle(ODBCHandle&& o) noexcept
        : m_type(o.m_type), m_handle(std::exchange(o.m_handle, static_cast<SQLHANDLE>(SQL_NULL_HANDLE))) {}
    ODBCHandle& operator=(ODBCHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            m_type = o.m_type;
            m_handle = std::exchange(o.m_handle, static_cast<SQLHANDLE>(SQL_NULL_HANDLE));
        }
        return *this;
    }

    SQLSMALLINT Type() const { return m_type; }
    SQLHANDLE Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != SQL_NULL_HANDLE; }
    // Frees the handle; a failure here cannot be acted on and is ignored.
    void Reset() {
        if (m_handle != SQL_NULL_HANDLE)
            SQLFreeHandle(m_type, m_handle);
        m_handle = SQL_NULL_HANDLE;
    }

private:
    SQLSMALLINT m_type = SQL_HANDLE_ENV;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};
