/*
 * Picks a formatter by the connection's class attribute and falls back to the platform defaults
 * when none is registered. The registries are shared by all instances, so a class's formatter must
 * be registered before its first lookup to take effect.
 */
#include "platform/zyndata/ConnectionPropertyFormatter.h"

#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLTableRelation.h"

Registry<ConnectionPropertyFormatter::DataFormatter> ConnectionPropertyFormatter::sDataFormatters;
Registry<ConnectionPropertyFormatter::TableNameFormatter> ConnectionPropertyFormatter::sTableNameFormatters;

void ConnectionPropertyFormatter::FormatProperties(const DataConnection& connection) {
    const TString cls = connection.GetConnectionAttribute(TString(DataConnection::attrClass));
    // An entry may exist yet hold a null function pointer, so both are tested before the call.
    if (const DataFormatter* formatter = sDataFormatters.Find(cls); formatter && *formatter)
        (*formatter)(*this, connection);
    else
        DataClassFormatter::FormatProperties(*this, connection);
}

TString ConnectionPropertyFormatter::FormatTableName(const QualifiedName& table,
                                                     const ConnectionAttributes& attrs) {
    const TString cls = LookupString(attrs, TString(DataConnection::attrClass));
    if (const TableNameFormatter* formatter = sTableNameFormatters.Find(cls); formatter && *formatter)
        return (*formatter)(table, attrs);
    return DataClassFormatter::FormatTableName(table, attrs);
}

TString ConnectionPropertyFormatter::FormatRelationProperty(const DataConnection& connection) {
    // A connection that is not SQL has no relation to ask, so its table name attribute is used.
    const auto* sql = dynamic_cast<const SQLConnection*>(&connection);
    if (!sql)
        return connection.GetConnectionAttribute(TString(DataConnection::attrTablename));
    const SQLRelationRef relation = sql->GetRelation();
    if (!relation)
        return {};
    // The kind check is what makes the static_cast valid. Parts "sales" and "orders" give
    // "sales.orders".
    if (relation->GetKind() == SQLRelation::Table)
        return JoinString(static_cast<const SQLTableRelation&>(*relation).GetTableName().GetParts(), u".");
    return relation->GetName();
}
