/*
 * Connects with a string made from a connector's attributes and reads table metadata over that
 * connection. ReadMetadataImpl describes a query that returns no rows and adds foreign keys, while
 * ReadMetadataODBCAPI asks the driver's catalogue. Both take the table from the map they are
 * given, not from the one kept at construction, and append to the caller's list. One array of
 * capabilities feeds the three customization methods, so a change there reaches them all.
 */
#include "platform/zynmixins/SQLODBCProtocol.h"

#include "platform/zyncore/Log.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceCapabilityNames.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/SQLDialect.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCResultReader.h"
#include "platform/zynmixins/ODBCStatement.h"

#include <algorithm>

namespace {

// What the layer's own SQL generation reads and a data source may overrule on any ODBC database.
constexpr int kAllowableCapabilities[] = {CAP_64BIT_CALCULATIONS, CAP_CREATE_TEMP_TABLES,
                                          CAP_SELECT_INTO,        CAP_QUERY_SORT_BY,
                                          CAP_QUERY_SUBQUERIES,   CAP_QUERY_SUBQUERY_QUERY_CONTEXT};

} // namespace

SQLODBCProtocol::SQLODBCProtocol(const ConnectionAttributes& attrs, ConnectStringBuilder builder)
    : ODBCProtocol(attrs) {
    // The builder may rewrite the map, so it works on a copy and attrs stays as the caller passed
    // it.
    ConnectionAttributes normalised = attrs;
    std::vector<TString> parts;
    // Without a builder the parts stay empty and so does the text.
    if (builder)
        builder(normalised, parts);
    TString text = JoinString(parts, ODBCConnectStringConstants::SEP_PARAM);
    try {
        Connect(text);
    } catch (...) {
        // The password must not stay in memory when connecting fails either, so the same wiping is
        // done here before the exception goes on.
        WipeTString(text);
        for (TString& part : parts)
            WipeTString(part);
        throw;
    }
    // the joined text and its parts hold the password
    WipeTString(text);
    for (TString& part : parts)
        WipeTString(part);
    // Done only after connecting succeeded; it replaces the unnormalised map that the base class
    // was constructed with.
    GetMutableConnectionAttributes() = std::move(normalised);
}

void SQLODBCProtocol::InitSession() {
    EstablishInitialSQLImpl(u"SQLODBCProtocol::InitSession");
}

TString SQLODBCProtocol::MatchDriver(const std::set<TString>& installed, const TString& wanted) {
    // The exact name goes first, because a set can hold two names that differ only in case and the
    // loop below would take whichever is ordered first.
    if (installed.count(wanted) != 0)
        return wanted;
    for (const TString& name : installed)
        if (name.EqualsIgnoreCase(wanted))
            return name;
    return {};
}

const SQLDialect* SQLODBCProtocol::GetDialect() const {
    // The cast gives null both for a missing dialect and for one that is no SQLDialect.
    return dynamic_cast<const SQLDialect*>(GetBaseDialect());
}

TString SQLODBCProtocol::QuotedTableName(const ConnectionAttributes& attrs) const {
    const TString table = LookupString(attrs, TString(DataConnection::attrTablename));
    if (table.empty())
        throw DataSourceException(u"No table is named whose metadata could be read",
                                  DataSourceExceptionType::TableNotFound);
    const TString schema = LookupString(attrs, TString(DataConnection::attrSchema));
    // Schema and table are quoted separately, so the dot between them stays a separator and a dot
    // inside a name does not.
    return schema.empty() ? QuoteName(table) : QuoteName(schema) + u"." + QuoteName(table);
}

void SQLODBCProtocol::ReadMetadataImpl(const ConnectionAttributes& attrs, MetadataRecordList& records) {
    // a condition that is never true: the driver describes the result without reading a row
    ReadMetadata(u"SELECT * FROM " + QuotedTableName(attrs) + u" WHERE 1=0", records);
    try {
        // The columns are already in records at this point, so a failure here costs only the
        // foreign keys. Exceptions other than DataSourceException still reach the caller.
        ReadForeignKeys(attrs, records);
    } catch (const DataSourceException& e) {
        LogMessage(3, u"SQLODBCProtocol::ReadMetadataImpl: foreign keys not read: " +
                          e.GetConcatenatedMessages());
    }
}

void SQLODBCProtocol::ReadMetadataODBCAPI(const ConnectionAttributes& attrs, MetadataRecordList& records) {
    const TString table = LookupString(attrs, TString(DataConnection::attrTablename));
    if (table.empty())
        return;
    const TString schema = LookupString(attrs, TString(DataConnection::attrSchema));
    ODBCStatement s(GetConnection());
    s.Columns(std::nullopt, schema.empty() ? std::nullopt : std::optional<TString>(schema), table,
              std::nullopt);
    // Collected apart so that the sort below leaves the records already in the caller's list where
    // they are.
    MetadataRecordList columns;
    ODBCResultReader reader(s);
    std::vector<DataValue> row;
    while (reader.NextRow(row))
        columns.push_back(CatalogueColumnRecord(MetadataRecord::MC_COLUMN, row[3].GetString(), row[4], row[6],
                                                row[8], row[10], row[16]));
    // A stable sort keeps the driver's order for columns with equal ordinals.
    std::stable_sort(columns.begin(), columns.end(), [](const MetadataRecord& a, const MetadataRecord& b) {
        return a.GetOrdinal() < b.GetOrdinal();
    });
    records.insert(records.end(), columns.begin(), columns.end());
}

std::set<int> SQLODBCProtocol::ListAllowableCapabilityCustomizations() {
    return std::set<int>(std::begin(kAllowableCapabilities), std::end(kAllowableCapabilities));
}

std::set<TString> SQLODBCProtocol::ListAllowableCustomizations() {
    std::set<TString> names;
    for (int capability : kAllowableCapabilities)
        names.insert(DataSourceCapabilityNames::Singleton().GetName(capability));
    return names;
}

void SQLODBCProtocol::SetAllowableCustomizations() {
    for (int capability : kAllowableCapabilities)
        AddAllowableCustomization(capability);
}
