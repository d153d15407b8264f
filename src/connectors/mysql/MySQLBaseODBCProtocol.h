#pragma once
// The ODBC session of the MySQL-family connectors: opens it with the leaf's connect-string builder,
// refuses drivers older than 3.51, sets the session up (character set, session id, GUID prefix), drops
// this session id's left-over temporary tables, writes the connection's SSL certificate to a temporary
// file for the driver, reads foreign keys from information_schema and corrects the driver's column
// descriptions. Also the create- and delete-database callbacks of the MySQL and Aurora classes.

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/TPath.h"
#include "platform/zyndata/DataConnectionDiagnostics.h"
#include "platform/zyndata/DriverBitness.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <memory>
#include <utility>
#include <vector>

class MySQLBaseODBCProtocol : public SQLODBCProtocol {
public:
    // Fills the connect-string parts and normalises the attribute map; with a certificate path to fill,
    // it also writes the connection's SSL certificate file.
    using ConnectStringBuilder = void (*)(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                          TPath* sslCertPath);

    // Opens the session; a DataSourceException when it cannot be opened (type 2 for a driver older
    // than 3.51).
    MySQLBaseODBCProtocol(const ConnectionAttributes& attrs, ConnectStringBuilder builder);
    ~MySQLBaseODBCProtocol() override;

    // SET NAMES for old drivers, the session id and GUID prefix, the clean-up, then the base's start.
    void InitSession() override;
    // Drops the tables a session with this session id left behind.
    virtual void CleanupTempTables();
    bool CanCancelQueries() const { return m_canCancel; }
    // The dialect the registry selects for the class, server and driver versions.
    const BaseDialect* GetBaseDialect() const override;
    // From information_schema on 5.0 servers, else (or when that fails) from the driver's catalogue.
    void ReadForeignKeys(const ConnectionAttributes& attrs, MetadataRecordList& records) override;
    // The driver's description of a query's columns; integer columns keep their declared width as
    // precision, other columns with a precision but no scale lose it, byte columns get the binary
    // collation.
    void ReadMetadata(const TString& selectText, MetadataRecordList& columns) override;
    void ReadMetadataImpl(const ConnectionAttributes& attrs, MetadataRecordList& records) override;

    const TString& GetSessionIdText() const { return m_sessionId; }
    const TPath& GetSSLCertPath() const { return m_sslCertPath; }

    // Writes the attributes' SSL certificate to a new temporary file; an empty path when the
    // attributes have no SSL mode or no certificate. A failure is a DataSourceException (type 3).
    static TPath CreateSSLCertFile(const ConnectionAttributes& attrs);
    static void CreateDatabase(const ConnectionAttributes& attrs, const Collation& collation);
    static void DeleteDatabase(const ConnectionAttributes& attrs);

protected:
    // The builders' shared part, after the leaf chose the driver: the connect-string parts in their
    // order, the certificate file when asked for, and the map restricted to the attributes a MySQL
    // connection knows. Attributes are read with insert-on-read.
    static void BuildConnectStringParts(ConnectionAttributes& attrs, std::vector<TString>& parts,
                                        TPath* sslCertPath, const TString& driverName);
    // The attributes the builders keep, in their order.
    static std::vector<TString> KnownAttributes();
    // The driver of a leaf: the expected driver attribute when set, else the locator's choice.
    using DriverLocator = std::pair<TString, DriverBitness> (*)(VersionNumber& version,
                                                                const ConnectionAttributes& attrs);
    static TString ChooseDriver(ConnectionAttributes& attrs, DriverLocator locate);
    static DriverBitness LocatedBitness(const ConnectionAttributes& attrs, DriverLocator locate);
    // A normaliser: the builder's effect on the map, without a certificate file.
    static void NormalizeWith(ConnectionAttributes& attrs, ConnectStringBuilder builder);
    // The drivers the connectors know; the 3.51 driver only for MySQL itself.
    static DataConnectionDiagnostics::DriverSet KnownDrivers(bool withDriver351);

private:
    struct PendingConnect;
    MySQLBaseODBCProtocol(const ConnectionAttributes& attrs, std::shared_ptr<PendingConnect> pending);

    TString m_sessionId;
    bool m_canCancel = false;
    TPath m_sslCertPath;
};
