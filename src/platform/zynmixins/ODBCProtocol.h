#pragma once
// The protocol of every ODBC connection: one ODBCConnection, queries streamed through
// ODBCTupleSource, inserts through parameter arrays, catalogue reads, and the shared helpers for
// installed drivers and connect strings that the connectors' builders call.

#include "platform/zyncore/ObservableMessage.h"
#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zynmixins/ODBCConnection.h"

#include <set>
#include <vector>

class ODBCProtocol : public Protocol {
public:
    // Posted to the session's observers before a connector matches a driver (test mode only), so a
    // test can see which matcher ran for which request.
    struct MatchDriverMsg : ObservableMessage {
        using Matcher = TString (*)(const std::set<TString>& installed, const TString& requested);
        Matcher matcher = nullptr;
        TString className;
        TString requested;
    };

    explicit ODBCProtocol(const ConnectionAttributes& attrs);
    ~ODBCProtocol() override;

    // Connects (SQLDriverConnectW, no prompt) and loads the version details. Refused keys are dropped
    // first; failures are DataSourceExceptions typed by SQLSTATE.
    void Connect(const TString& connectString);
    // Server version text (SQL_DBMS_VER), driver version (odbcinst.ini's DriverVersion key, else
    // SQL_DRIVER_VER) and the DBMS name.
    void LoadVersionDetails();
    const TString& GetDBMSName() const { return m_dbmsName; }
    ODBCConnection& GetConnection() { return m_connection; }

    TupleSinkRef MakeDataInserter(const QualifiedName& table, const MetadataRecordList& columns) override;
    // Tables and views as rows of (catalog, schema, name); filter keys "schema" and "table" narrow
    // the search (catalogue patterns).
    TupleSourceRef EnumerateTables(const ConnectionAttributes& filter) override;
    using ProtocolBase::EnumerateTables;
    std::vector<TString> EnumerateSchemas();
    void SetIsolationLevel(SQLUINTEGER level) { m_connection.SetIsolationLevel(level); }

    static std::set<TString> GetDrivers();
    // Installed drivers of a bitness, ascending; 32-bit drivers only through the test seam.
    static std::set<TString> EnumerateDrivers(DriverBitness bitness);
    // False when name (braces allowed) is not installed for that bitness.
    static bool GetDriverVersion(const TString& name, VersionNumber& version,
                                 const VersionNumber& defaultVersion, DriverBitness bitness);
    static TString FormatKeyValuePair(const TString& key, const TString& value, const TString& special,
                                      bool alwaysBrace);
    // The extras with DSN, FILEDSN, SAVEFILE and uninstalled DRIVERs dropped (logged by name);
    // keys of overrides replace their entries; the extras attribute is added to kept.
    static TString ProcessConnectionExtras(const ConnectionAttributes& attrs, ConnectionAttributes& overrides,
                                           std::vector<TString>& kept, const TString& extras);
    static ConnectionAttributes ParseConnectString(const TString& text, bool ignoreCase,
                                                   const ConnectionAttributes& known);
    // Posts a MatchDriverMsg to the calling thread's session observers, only in test mode and only
    // when the thread has a session context; otherwise nothing happens.
    static void PostMatchDriverMsg(MatchDriverMsg::Matcher matcher, const TString& className,
                                   const TString& requested);

protected:
    TupleSourceRef RunQueryImpl(const Query& query, const MetadataRecordList& columns) override;
    TString QuoteName(const TString& name) const;

private:
    ODBCConnection m_connection;
    TString m_dbmsName;
};
