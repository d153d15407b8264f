#pragma once
// The connection shared by the MySQL, Aurora and Google Cloud SQL connectors: the family's
// capabilities, a connect that probes the DROP privilege and temporary tables, the server's variables
// and collations, the collations and text attributes that table creation and indexing hand to the
// dialect, the metadata reading that corrects what MySQL reports, and the choice of an installed MySQL
// ODBC driver. Abstract: the leaves clone themselves.

#include "platform/zyncore/Collation.h"
#include "platform/zyndata/DriverBitness.h"
#include "platform/zyndata/SQLConnection.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

class DataSourceException;

class MySQLBaseConnection : public SQLConnection {
public:
    // Reads a relation's metadata with MySQL's corrections: enum columns cast to their local type and
    // custom SQL described as a subquery.
    class MySQLBaseMetadataReader : public SQLConnection::SQLMetadataReader {
    public:
        MySQLBaseMetadataReader(MySQLBaseConnection& connection, MetadataRecordList& columns);

        // The (table, column) names of the database's enum columns.
        void FindEnumColumns();
        const std::set<QualifiedName>& GetEnumColumns() const { return m_enumColumns; }

        void VisitSQLTableRelation(const SQLTableRelation& relation) override;
        void VisitSQLTextRelation(const SQLTextRelation& relation) override;

    private:
        MySQLBaseConnection& m_mysql;
        std::set<QualifiedName> m_enumColumns;
    };

    MySQLBaseConnection(const ConnectionAttributes& attrs, const TString& classAttr);
    // A copy starts with empty caches.
    MySQLBaseConnection(const MySQLBaseConnection& other);
    ~MySQLBaseConnection() override;

    RefCntPtr<DataConnection> CloneImpl() const override = 0;

    // Also closes the session's pooled protocol of these attributes.
    void Disconnect() override;
    void LoadMetadata(MetadataRecordList& columns) override;
    void GetAllowableProtocolCustomizations(std::set<TString>& names) const override;
    // The server's default collation; unknown when not connected or when the server cannot tell.
    Collation GetCollation() const override;
    virtual VersionNumber GetMinimumSupportedVersion() const;
    void SetAllowableCustomizations() override;
    TString GetTestV1TablePrefix() const override;
    void CreateTableImpl(const QualifiedName& table, const MetadataRecordList& columns,
                         bool temporary) override;
    void IndexTableImpl(const QualifiedName& table, const MetadataRecordList& columns) override;
    // Whether the login may drop tables: dropping a table that does not exist must fail with
    // "Unknown table".
    virtual bool CanDropTables();

    // One server variable typed as asked; the special value 1 when the server has no variable of
    // exactly that name.
    DataValue GetServerVariable(const TString& name, DataType type);
    const TString& GetServerCollationName();
    // The server's (collation, character set) pairs, ordered.
    const std::vector<std::pair<TString, TString>>& GetServerCollations();
    // The server listing of one table's columns: Field, Type, Collation, Null, Key, Default, Extra,
    // Privileges, Comment.
    TupleSourceRef ShowFullColumns(const QualifiedName& table);
    // The best server collation for a column; both empty before 4.1.
    std::pair<TString, TString> ChooseColumnCollation(long remoteType, const Collation& collation);
    TString GetTableCollationName(const TString& table);
    std::map<TString, TString> ReadColumnCollations(const QualifiedName& table);

    // The best installed MySQL ODBC driver: Unicode builds only, never an excluded version, the
    // highest version; 64-bit unless only 32-bit drivers can run or the platform prefers them. An
    // empty name when there is none.
    static std::pair<TString, DriverBitness> LocateDriver(VersionNumber& version,
                                                          const std::vector<VersionNumber>& excluded,
                                                          const ConnectionAttributes& attrs);
    // LocateDriver without the 3.51 driver, for the connectors that need 5.1 or later.
    static std::pair<TString, DriverBitness> LocateDriverFrom51(VersionNumber& version,
                                                                const ConnectionAttributes& attrs);
    // Takes the driver, protocol and SSL attributes out of the map, then returns the attributes
    // that belong in the keychain.
    static ConnectionAttributes ExtractKeychainAttributes(ConnectionAttributes& attrs);

protected:
    ProtocolRef ConnectImpl(bool reconnect) override;
    // "Connected to <kind> version "<server text>", recognized as "<version>"".
    void LogConnected(const TString& kind) const;

private:
    void ReportUnsupportedServer(const DataSourceException& error);

    std::vector<std::pair<TString, TString>> m_serverCollations;
    bool m_serverCollationsRead = false;
    TString m_serverCollationName;
};
