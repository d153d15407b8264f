#pragma once
// One ODBC connection: connects through SQLDriverConnectW without prompting, answers SQLGetInfo and
// runs transactions. Before every connect the keys that pick code or files are filtered out.

#include "platform/zyncore/TString.h"
#include "platform/zyncore/VersionNumber.h"
#include "platform/zynmixins/ODBCHandle.h"

#include <sqlext.h>

class ODBCConnection {
public:
    ODBCConnection();
    ~ODBCConnection();
    ODBCConnection(const ODBCConnection&) = delete;
    ODBCConnection& operator=(const ODBCConnection&) = delete;

    // DSN, FILEDSN, SAVEFILE and a DRIVER that is not an installed driver's name are dropped (and
    // logged by name) before the driver manager sees the text. Failures throw DataSourceException
    // typed by ODBCDiagnostics::ConnectErrorType. loginTimeoutSeconds 0 keeps the driver's default.
    void Connect(const TString& connectString, int loginTimeoutSeconds = 0);
    void Disconnect();
    bool IsConnected() const { return m_connected; }
    // Asks the driver whether the connection is gone (SQL_ATTR_CONNECTION_DEAD).
    bool IsDead() const;
    SQLHDBC Handle() const { return static_cast<SQLHDBC>(m_dbc.Get()); }

    TString GetInfoString(SQLUSMALLINT infoType) const;
    SQLUINTEGER GetInfoUInt(SQLUSMALLINT infoType) const;
    SQLUSMALLINT GetInfoUSmallInt(SQLUSMALLINT infoType) const;

    // The installed driver's name as the connect string gave it (empty when DRIVER was absent).
    const TString& GetDriverName() const { return m_driverName; }
    // The driver's DriverVersion key in odbcinst.ini when present, else SQL_DRIVER_VER.
    VersionNumber GetDriverVersion() const;
    // SQL_DBMS_VER read as a version ("15.05.0000" is 15.5.0).
    VersionNumber GetServerVersion() const;

    void SetAutoCommit(bool on);
    void Commit();
    void Rollback();
    // SQL_TXN_READ_UNCOMMITTED .. SQL_TXN_SERIALIZABLE.
    void SetIsolationLevel(SQLUINTEGER level);
    SQLUINTEGER GetIsolationLevel() const;

private:
    void EndTransaction(SQLSMALLINT completion);

    ODBCHandle m_dbc;
    bool m_connected = false;
    TString m_driverName;
};
