#pragma once
// Describes a connection to people: the labelled properties its class's formatter adds (connection
// type, server, version, database, table, user …) and the display text of a table name. Classes
// without formatters of their own get the platform's defaults (DataClassFormatter).

#include "platform/zyncore/QualifiedName.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/PropertyFormatter.h"
#include "platform/zyndata/Registry.h"

class DataConnection;

class ConnectionPropertyFormatter : public PropertyFormatter {
public:
    using DataFormatter = void (*)(ConnectionPropertyFormatter& formatter, const DataConnection& connection);
    using TableNameFormatter = TString (*)(const QualifiedName& table, const ConnectionAttributes& attrs);

    static Registry<DataFormatter> sDataFormatters;
    static Registry<TableNameFormatter> sTableNameFormatters;

    // Adds the connection's properties through its class's formatter, or the default.
    void FormatProperties(const DataConnection& connection);
    // The display text of a table of a connection with these attributes.
    static TString FormatTableName(const QualifiedName& table, const ConnectionAttributes& attrs);

    // What the connection reads, as one text: the table (its parts joined by "."), the name of any
    // other relation, or the cube of a connection without a relation.
    static TString FormatRelationProperty(const DataConnection& connection);
};
