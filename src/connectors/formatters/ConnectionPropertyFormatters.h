#pragma once
// How each connector class describes its connections to people: the property formatters (connection
// type first, then server, version, database, relation, user or the class's own properties) and the
// table-name formatters that leave out the schema a user need not see. Free functions, grouped by
// connector; the formatter hooks register them by class.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/ConnectionAttributes.h"

class ConnectionPropertyFormatter;
class DataConnection;

namespace AsterNClusterFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace AuroraFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace AWSEMRFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace BigQueryFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace CubeDenormFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace DataStaxFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace DB2Formatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace EXASolutionFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace GeminiFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace GoogleAnalyticsFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace GoogleCloudSQLFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace GreenplumFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace HanaFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace HiveFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace HortonWorksFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace InformaticaFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace MapRFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace MonetDBFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace MySQLFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace OracleFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace ParAccelFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace PostgreSQLFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace RedShiftFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace SapBWFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace SparkFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace SplunkFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace SQLServerFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace StatTransferDirectFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace SybaseASEFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace TBIOFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace VectorWiseFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}
namespace VerticaFormatter {
void FormatProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
}

namespace MySQLFormatter {
// Server, version, database, relation and user name, without a type: the MySQL family's common part.
void FormatCommonProperties(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
} // namespace MySQLFormatter

// Table names: "TABLE (SCHEMA.TABLE)", or the table alone when its schema is the one not shown.
namespace DB2Formatter {
// The schema not shown is the connection's user name.
TString FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs);
} // namespace DB2Formatter
namespace OracleFormatter {
// The schema not shown is the connection's user name.
TString FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs);
} // namespace OracleFormatter
namespace PostgreSQLFormatter {
// The schema not shown is "public".
TString FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs);
} // namespace PostgreSQLFormatter
namespace RedShiftFormatter {
// The schema not shown is "public"; a hex-encoded table name is shown decoded.
TString FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs);
} // namespace RedShiftFormatter
namespace SQLServerFormatter {
// The schema not shown is "dbo".
TString FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs);
} // namespace SQLServerFormatter
namespace VerticaFormatter {
// The schema not shown is "public"; a hex-encoded table name is shown decoded.
TString FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs);
} // namespace VerticaFormatter
