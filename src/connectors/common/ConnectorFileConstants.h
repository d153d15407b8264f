#pragma once
// The fixed texts and version thresholds of single connector sources: connect-string keys, values of
// connection-type options, a preference name, reserved words, messages, and the versions against
// which server and driver versions are compared. Grouped by the class whose source reads them.

#include "platform/zyndata/Constants.h"

#include <array>
#include <string_view>

// Keys of the DB2 and BigSQL ODBC connect strings, in the order they are written.
struct DB2ConnectStringKeys {
    static constexpr std::u16string_view keyDriver = u"Driver";
    static constexpr std::u16string_view keyDatabase = u"Database";
    static constexpr std::u16string_view keyHostname = u"Hostname";
    static constexpr std::u16string_view keyPort = u"Port";
    static constexpr std::u16string_view keyUid = u"Uid";
    static constexpr std::u16string_view keyPwd = u"Pwd";
    static constexpr std::u16string_view keyProtocol = u"Protocol";
    static constexpr std::u16string_view valueTCPIP = u"TCPIP";
};

// Connection types offered by the Analysis Services configuration.
struct MSASConnectionTypes {
    static constexpr std::string_view valueRemoteServer = "remoteServer";
    static constexpr std::string_view valueLocalCube = "localCube";
};

// Connection types offered by the PowerPivot configuration.
struct PowerPivotConnectionTypes {
    static constexpr std::string_view valueSharePointURL = "sharepointURL";
    static constexpr std::string_view valueSharePointUNC = "sharepointUNC";
    static constexpr std::string_view valueLocalExcel = "localExcel";
};

struct StatTransferConfigConstants {
    // Integer preference: the largest table and file size for which the data preview updates itself.
    static constexpr std::u16string_view prefAutoUpdateMaxFileSize = u"datagrid.autoupdate.max.filesize";
};

struct BigQueryConnectionConstants {
    // BigQuery table names that must be mangled.
    static constexpr std::array<std::string_view, 5> reservedWords = {"date", "datetime", "case", "random",
                                                                      "order"};
};

struct GoogleAnalyticsProtocolConstants {
    static constexpr std::u16string_view keyName = u"name";
    static constexpr std::u16string_view keyId = u"id";
    static constexpr std::u16string_view keyWebsiteUrl = u"websiteUrl";
};

struct OracleConnectionConstants {
    static constexpr std::u16string_view valuePublic = u"PUBLIC";
    static constexpr ConstVersion sVersion80{8, 0, 0};
    static constexpr ConstVersion sVersion90{9, 0, 0};
    static constexpr ConstVersion sVersion100{10, 0, 0};
    static constexpr ConstVersion sVersion102{10, 2, 0};
};

struct OCIProxyConstants {
    // Message of the data-source exception (type 1) the debugging proxy prepares.
    static constexpr std::u16string_view msgUnhandledException = u"OCI proxy unhandled exception!";
};

struct MySQLBase4DialectConstants {
    // Character set and collation name of the binary collation.
    static constexpr std::u16string_view valueBinary = u"binary";
};

struct SQLLayeredConnectionConstants {
    // The data-server version this client speaks, and the one assumed when a reply names none.
    static constexpr ConstVersion sClientVersion{1, 1, 0};
    static constexpr ConstVersion sDefaultServerVersion{1, 0, 0};
};

struct VerticaConnectionConstants {
    static constexpr ConstVersion sVersion300{3, 0, 0};
    static constexpr ConstVersion sVersion303{3, 0, 3};
    static constexpr ConstVersion sVersion350{3, 5, 0};
    static constexpr ConstVersion sVersion400{4, 0, 0};
    static constexpr ConstVersion sVersion410{4, 1, 0};
    static constexpr ConstVersion sVersion500{5, 0, 0};
    static constexpr ConstVersion sVersion510{5, 1, 0};
    static constexpr ConstVersion sVersion600{6, 0, 0};
    static constexpr ConstVersion sVersion610{6, 1, 0};
    static constexpr ConstVersion sVersion700{7, 0, 0};
    static constexpr ConstVersion sVersion710{7, 1, 0};
    // Driver versions that choose the 4.0 dialect and the bulk-load variant.
    static constexpr ConstVersion sDriver4019{4, 0, 19};
    static constexpr ConstVersion sDriver4114{4, 1, 14};
};

struct AsterNClusterConnectionConstants {
    // Below it the connection uses the first dialect.
    static constexpr ConstVersion sVersion46{4, 6, 0};
    // Versions of the drivers "nCluster", "Aster Data ODBC Driver for nCluster" and "Aster ODBC Driver".
    static constexpr ConstVersion sDriverNCluster{1, 0, 0};
    static constexpr ConstVersion sDriverAsterData{4, 6, 0};
    static constexpr ConstVersion sDriverAster{5, 1, 0};
};

struct GreenplumODBCProtocolConstants {
    // Minimum versions of the PostgreSQL-family, DataDirect 6.1 and DataDirect 7.1 drivers.
    static constexpr ConstVersion sDriverPostgresFamily{8, 3, 0};
    static constexpr ConstVersion sDriverDataDirect61{6, 1, 0};
    static constexpr ConstVersion sDriverDataDirect71{7, 1, 0};
    static constexpr ConstVersion sDriverDataDirect70{7, 0, 0};
};

struct ParAccelConnectionConstants {
    static constexpr ConstVersion sVersion2010{2, 0, 1, 0};
    static constexpr ConstVersion sVersion2501{2, 5, 0, 1};
    static constexpr ConstVersion sVersion3000{3, 0, 0, 0};
    static constexpr ConstVersion sVersion3500{3, 5, 0, 0};
    static constexpr ConstVersion sVersion4000{4, 0, 0, 0};
};

struct PostgreSQLConnectionConstants {
    static constexpr ConstVersion sVersion90{9, 0, 0};
    static constexpr ConstVersion sVersion83{8, 3, 0};
    static constexpr ConstVersion sVersion82{8, 2, 0};
    static constexpr ConstVersion sVersion73{7, 3, 0};
};

struct SQLServerConnectionConstants {
    static constexpr ConstVersion sVersion2008{10, 0, 0};
    static constexpr ConstVersion sVersion2012{11, 0, 0};
};
