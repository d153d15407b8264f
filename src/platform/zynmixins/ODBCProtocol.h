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
    // Tables and views as rows of (catalog, schema, name); the attributes' schema and table name
    // (DataConnection::attrSchema, attrTablename) narrow the search as catalogue patterns.
    TupleSourceRef EnumerateTables(const ConnectionAttributes& filter) override;
    using ProtocolBase::EnumerateTables;
    // Appends the schemas the driver lists that are not in the list yet, in the driver's order.
    virtual void EnumerateSchemas(const ConnectionAttributes& attrs, std::vector<TString>& schemas);
    // Appends one MC_FOREIGN_KEY record per column of each foreign key of the attributes' table
    // (attrSchema, attrTablename): remote name the key's name, local name (schema, table, column),
    // parent name (schema, table, column) of the referenced column (schema only when the driver
    // reports one), ordinal the column's place in the key. No table name: nothing.
    virtual void ReadForeignKeys(const ConnectionAttributes& attrs, MetadataRecordList& records);
    // Appends one MC_UNIQUE_KEY record per column of each unique index of the attributes' table:
    // remote name the index's name, local name the column, parent name the table, ordinal the
    // column's place in the index.
    virtual void ReadStatistics(const ConnectionAttributes& attrs, MetadataRecordList& records);
    // Appends the procedure's input parameters (MC_PARAMETER) and result columns (MC_COLUMN) in the
    // driver's order; output parameters and the return value are left out.
    virtual void EnumerateStoredProcColumns(const ConnectionAttributes& attrs, const QualifiedName& procedure,
                                            MetadataRecordList& records);
    void SetIsolationLevel(SQLUINTEGER level) { m_connection.SetIsolationLevel(level); }
    // Sets the session's isolation level (SQL_TXN_* value) when the driver offers it; a driver
    // without it, or refusing it, keeps its own level (logged at severity 3): reading goes on.
    void EstablishRestrictedIsolationLevel(SQLUINTEGER level);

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

    // A column or parameter record from the values of a catalogue row (SQLColumns,
    // SQLProcedureColumns): the SQL type as remote type, the local type it is read as, precision and
    // scale of decimals, the width of texts, nullability and the 1-based ordinal as a 0-based one.
    static MetadataRecord CatalogueColumnRecord(MetadataRecord::Class recordClass, const TString& name,
                                                const DataValue& sqlType, const DataValue& size,
                                                const DataValue& digits, const DataValue& nullable,
                                                const DataValue& ordinal);

protected:
    TupleSourceRef RunQueryImpl(const Query& query, const MetadataRecordList& columns) override;
    // One identifier quoted by the base dialect, else with the driver's quote character.
    TString QuoteName(const TString& name) const;

private:
    ODBCConnection m_connection;
    TString m_dbmsName;
    char16_t m_identifierQuote = u'"';
};
