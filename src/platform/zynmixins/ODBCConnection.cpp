/*
 * Runs one ODBC connection from handle allocation to disconnect. Connect filters the text through
 * ODBCConnectString, records the driver name and opens the connection; the information,
 * transaction and attribute calls then work on the same handle. m_connected follows the state and
 * decides whether Disconnect and the destructor have anything to do. Failed calls mostly become
 * exceptions through ODBCDiagnostics, which is given the handle that holds the error records.
 */
#include "platform/zynmixins/ODBCConnection.h"

#include "platform/zyncore/Log.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zynmixins/ODBCConnectString.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCDiagnostics.h"
#include "platform/zynmixins/ODBCDrivers.h"
#include "platform/zynmixins/ODBCEnvironment.h"

#include <sqlucode.h>

namespace {

// Relies on SQLWCHAR being two bytes wide, like the UTF-16 units of the string.
SQLWCHAR* W(TString& s) {
    return reinterpret_cast<SQLWCHAR*>(s.data());
}

} // namespace

ODBCConnection::ODBCConnection() {
    SQLHANDLE dbc = SQL_NULL_HANDLE;
    const SQLHENV env = ODBCEnvironment::Get();
    // No connection handle exists when this fails, so the error is read from the environment
    // handle.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
        ODBCDiagnostics::ThrowConnectError(SQL_HANDLE_ENV, env, u"Allocating an ODBC connection failed");
    m_dbc = ODBCHandle(SQL_HANDLE_DBC, dbc);
}

ODBCConnection::~ODBCConnection() {
    // ODBC requires the disconnect before the handle is freed; this body runs before m_dbc is
    // destroyed.
    if (m_connected)
        SQLDisconnect(Handle());
}

void ODBCConnection::Connect(const TString& connectString, int loginTimeoutSeconds) {
    if (m_connected)
        Disconnect();
    const std::set<TString> installed = ODBCDrivers::EnumerateDrivers(ODBCDrivers::kBitness64);
    std::vector<ODBCConnectString::KeyValue> pairs =
        ODBCConnectString::DropRefusedKeys(ODBCConnectString::Split(connectString), installed);

    // Cleared first so that a text without DRIVER does not keep the name from an earlier connect.
    m_driverName.clear();
    for (auto& p : pairs)
        if (p.key.EqualsIgnoreCase(ODBCConnectStringConstants::KEY_DRIVER)) {
            // Stored without braces, as GetDriverVersion looks it up. Join restores them where
            // needed: "My Driver" becomes {My Driver} because the blank is in SPECIAL_CHARS.
            p.value = ODBCDrivers::StripBraces(p.value);
            m_driverName = p.value;
        }

    // Re-joined from the pairs, so the driver manager and the driver read exactly what was checked.
    TString text = ODBCConnectString::Join(pairs);
    // A login timeout has to be set before connecting; zero or less leaves the driver's default.
    if (loginTimeoutSeconds > 0)
        SQLSetConnectAttrW(Handle(), SQL_ATTR_LOGIN_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(loginTimeoutSeconds)), 0);

    // Receives the completed connect string. SQLDriverConnectW takes its lengths in characters,
    // whereas SQLGetInfoW below takes bytes.
    TString out(2048, u'\0');
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc =
        SQLDriverConnectW(Handle(), nullptr, W(text), static_cast<SQLSMALLINT>(text.size()), W(out),
                          static_cast<SQLSMALLINT>(out.size()), &outLength, SQL_DRIVER_NOPROMPT);
    // both texts may hold the password
    WipeTString(text);
    WipeTString(out);
    // Checked after the wipes, so both buffers are cleared on failure too. m_connected is then
    // still false.
    if (!SQL_SUCCEEDED(rc))
        ODBCDiagnostics::ThrowConnectError(SQL_HANDLE_DBC, Handle(), u"Connecting through ODBC failed");
    m_connected = true;
}

void ODBCConnection::Disconnect() {
    if (!m_connected)
        return;
    // Cleared before the attempt, so the object counts as disconnected whatever the driver
    // answers, and the destructor does not try again.
    m_connected = false;
    const SQLRETURN rc = SQLDisconnect(Handle());
    if (!SQL_SUCCEEDED(rc)) {
        // an open transaction keeps the connection: roll it back and try once more
        SQLEndTran(SQL_HANDLE_DBC, Handle(), SQL_ROLLBACK);
        if (!SQL_SUCCEEDED(SQLDisconnect(Handle())))
            LogMessage(3, u"ODBCConnection::Disconnect: the driver refused to disconnect");
    }
}

bool ODBCConnection::IsDead() const {
    if (!m_connected)
        return true;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = SQLGetConnectAttrW(Handle(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    // A driver that cannot answer the query counts as alive; only a clear yes reports a dead
    // connection.
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
}

TString ODBCConnection::GetInfoString(SQLUSMALLINT infoType) const {
    std::u16string buffer(256, u'\0');
    SQLSMALLINT length = 0;
    SQLRETURN rc =
        SQLGetInfoW(Handle(), infoType, buffer.data(), static_cast<SQLSMALLINT>(buffer.size() * 2), &length);
    // The length is in bytes without the terminator. At 600 bytes, 300 characters do not fit in
    // 256, so the call is repeated with room for 301; exactly 256 characters also repeat, as the
    // terminator needs a place.
    if (SQL_SUCCEEDED(rc) && static_cast<std::size_t>(length) / 2 >= buffer.size()) {
        buffer.assign(static_cast<std::size_t>(length) / 2 + 1, u'\0');
        rc = SQLGetInfoW(Handle(), infoType, buffer.data(), static_cast<SQLSMALLINT>(buffer.size() * 2),
                         &length);
    }
    ODBCDiagnostics::Check(rc, SQL_HANDLE_DBC, Handle(),
                           TString::Format(u"Reading ODBC information %d", infoType));
    // Cuts off the terminator and the unused rest: a reported 20 bytes leave 10 characters.
    buffer.resize(
        std::min(buffer.size() - 1, static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)) / 2));
    return TString(std::move(buffer));
}

SQLUINTEGER ODBCConnection::GetInfoUInt(SQLUSMALLINT infoType) const {
    SQLUINTEGER value = 0;
    // For numeric items the driver writes the item's own width whatever size is passed, so
    // infoType must be a 32-bit item here and a 16-bit one in GetInfoUSmallInt.
    const SQLRETURN rc = SQLGetInfoW(Handle(), infoType, &value, sizeof value, nullptr);
    ODBCDiagnostics::Check(rc, SQL_HANDLE_DBC, Handle(),
                           TString::Format(u"Reading ODBC information %d", infoType));
    return value;
}

SQLUSMALLINT ODBCConnection::GetInfoUSmallInt(SQLUSMALLINT infoType) const {
    SQLUSMALLINT value = 0;
    const SQLRETURN rc = SQLGetInfoW(Handle(), infoType, &value, sizeof value, nullptr);
    ODBCDiagnostics::Check(rc, SQL_HANDLE_DBC, Handle(),
                           TString::Format(u"Reading ODBC information %d", infoType));
    return value;
}

VersionNumber ODBCConnection::GetDriverVersion() const {
    // A missing or empty version key falls through to the driver's own answer, which needs an open
    // connection.
    if (!m_driverName.empty())
        if (auto key = ODBCDrivers::GetDriverVersionKey(m_driverName); key && !key->empty())
            return VersionNumber(*key, u'.', u' ');
    return VersionNumber(GetInfoString(SQL_DRIVER_VER), u'.', u' ');
}

VersionNumber ODBCConnection::GetServerVersion() const {
    return VersionNumber(GetInfoString(SQL_DBMS_VER), u'.', u' ');
}

void ODBCConnection::SetAutoCommit(bool on) {
    // The value itself travels in the pointer argument; it is not an address to read from.
    const SQLRETURN rc = SQLSetConnectAttrW(
        Handle(), SQL_ATTR_AUTOCOMMIT,
        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
        SQL_IS_UINTEGER);
    ODBCDiagnostics::Check(rc, SQL_HANDLE_DBC, Handle(), u"Setting the ODBC auto-commit mode failed");
}

void ODBCConnection::EndTransaction(SQLSMALLINT completion) {
    // Matters in manual-commit mode, so SetAutoCommit(false) comes before the work to be committed
    // or rolled back.
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, Handle(), completion);
    ODBCDiagnostics::Check(rc, SQL_HANDLE_DBC, Handle(),
                           completion == SQL_COMMIT ? u"Committing the transaction failed"
                                                    : u"Rolling back the transaction failed");
}

void ODBCConnection::Commit() {
    EndTransaction(SQL_COMMIT);
}

void ODBCConnection::Rollback() {
    EndTransaction(SQL_ROLLBACK);
}

void ODBCConnection::SetIsolationLevel(SQLUINTEGER level) {
    // ODBC wants open transactions ended before the level changes.
    const SQLRETURN rc =
        SQLSetConnectAttrW(Handle(), SQL_ATTR_TXN_ISOLATION,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(level)), SQL_IS_UINTEGER);
    ODBCDiagnostics::Check(rc, SQL_HANDLE_DBC, Handle(), u"Setting the transaction isolation level failed");
}

SQLUINTEGER ODBCConnection::GetIsolationLevel() const {
    SQLUINTEGER level = 0;
    const SQLRETURN rc = SQLGetConnectAttrW(Handle(), SQL_ATTR_TXN_ISOLATION, &level, 0, nullptr);
    ODBCDiagnostics::Check(rc, SQL_HANDLE_DBC, Handle(), u"Reading the transaction isolation level failed");
    return level;
}
