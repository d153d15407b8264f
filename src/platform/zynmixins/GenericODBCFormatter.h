#pragma once
// The document callbacks of connections through the generic ODBC layer that have none of their own:
// the table name with its schema, and the connection element without secure information (unless
// asked for) and without empty connect-string extras.

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/XMLOutputContext.h"

class DataConnection;
class DataConnectionFormatter;

class GenericODBCFormatter {
public:
    // "TABLE (SCHEMA.TABLE)" for a name with a schema, the table alone otherwise.
    static TString FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs);
    static void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                 const XMLOutputContext& context);
};
