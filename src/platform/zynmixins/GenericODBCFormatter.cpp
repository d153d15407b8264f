/*
 * Renders generic ODBC connections for documents. OutputConnection works on its own copy of the
 * attributes, strips it, then passes it to the SQL or the MDX writer depending on the connection's
 * runtime type.
 */
#include "platform/zynmixins/GenericODBCFormatter.h"

#include "platform/zyncore/TFormatString.h"
#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/DataConnectionFormatter.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zynmixins/ODBCConstants.h"

TString GenericODBCFormatter::FormatTableName(const QualifiedName& table, const ConnectionAttributes&) {
    if (table.GetCount() < 2)
        return table.GetLeafValue();
    // The leaf fills both %1 places: leaf ORDERS with root SALES gives "ORDERS (SALES.ORDERS)".
    return TFormatString(u"%1 (%2.%1)").arg(table.GetLeafValue()).arg(table.GetRootValue()).ToString();
}

void GenericODBCFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                            const DataConnection& connection, const XMLOutputContext&) {
    ConnectionAttributes attrs = connection.GetConnectionInfo();
    if (!formatter.GetIncludeSecureInfo())
        DataClassFormatter::RemoveSecureInfo(attrs);
    // An extras attribute that is present but empty is dropped, so it is written the same way as a
    // missing one.
    if (const auto extras = attrs.find(ODBCConstants::attrODBCConnectStringExtras);
        extras != attrs.end() && extras->second.isEmpty())
        attrs.erase(extras);
    if (const auto* sql = dynamic_cast<const SQLConnection*>(&connection))
        formatter.OutputSQLConnection(attrs, *sql);
    else
        formatter.OutputMDXConnection(attrs, connection);
}
