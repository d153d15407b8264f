#include "platform/zynmixins/ODBCEnvironment.h"

#include "platform/zyndata/DataSourceException.h"

#include <clocale>
#include <cstring>
#include <sqlext.h>

namespace {

// The driver manager converts wide text for drivers without a wide interface (SQLite ODBC) with the
// character set of LC_CTYPE; in the C locale that is ASCII and every other character is lost.
void UseUtf8ForNarrowDrivers() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    if (current && (std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0))
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

ODBCHandle MakeEnvironment() {
    UseUtf8ForNarrowDrivers();
    SQLHANDLE env = SQL_NULL_HANDLE;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw DataSourceException(u"The ODBC driver manager could not allocate an environment",
                                  DataSourceExceptionType::NoDriver);
    ODBCHandle handle(SQL_HANDLE_ENV, env);
    SQLRETURN rc =
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3_80), 0);
    if (!SQL_SUCCEEDED(rc))
        rc = SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(rc))
        throw DataSourceException(u"The ODBC driver manager does not support ODBC 3",
                                  DataSourceExceptionType::NoDriver);
    return handle;
}

} // namespace

SQLHENV ODBCEnvironment::Get() {
    // Never freed: drivers may still be unloading from atexit handlers of their own.
    static ODBCHandle* s_env = new ODBCHandle(MakeEnvironment());
    return static_cast<SQLHENV>(s_env->Get());
}
