/*
 * Gives the default answers of a connector that signs in with user name and password, and lists
 * databases, schemas and tables for its connection page. Tables come from the data source's root
 * connection, and schemas are derived from the table names. Each listing is kept in a cache after
 * its first success and served from there until the cache is cleared. Choosing a database or
 * schema edits a copy of the attributes, stores it and then clears the caches that depend on it.
 */
#include "platform/zyndata/RelationalDSConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/JoinDescription.h"
#include "platform/zyndata/SQLTableRelation.h"

#include <algorithm>

RelationalDSConnectionConfig::RelationalDSConnectionConfig(RefCntPtr<DataSource> dataSource, int flags)
    : DSConnectionConfig(std::move(dataSource), flags) {}

RelationalDSConnectionConfig::~RelationalDSConnectionConfig() = default;

int RelationalDSConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeUsernamePassword;
}

std::vector<int> RelationalDSConnectionConfig::GetAuthenticationOptions() const {
    return {AuthenticationEnums::OptionUsernamePassword};
}

int RelationalDSConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionUsernamePassword;
}

// Reads the port through the virtual GetDefaultPort, so a connector overrides only the text:
// "5432" gives 5432 here, and the base's empty text gives 0.
int RelationalDSConnectionConfig::DefaultPortNum() const {
    return GetDefaultPort().toInt(nullptr, 10);
}

TString RelationalDSConnectionConfig::GetServerPrompt() const {
    return LookupTStr(kStrServerPrompt);
}

TString RelationalDSConnectionConfig::GetDBNamePrompt() const {
    return LookupTStr(kStrDatabasePrompt);
}

TString RelationalDSConnectionConfig::GetServicePrompt() const {
    return LookupTStr(kStrServicePrompt);
}

TString RelationalDSConnectionConfig::GetDefaultServerName() const {
    return {};
}

TString RelationalDSConnectionConfig::GetDefaultPort() const {
    return {};
}

TString RelationalDSConnectionConfig::GetStandardConnectionPlaceholderText() const {
    return {};
}

int RelationalDSConnectionConfig::EnumerateStandardConnections(std::vector<TString>&) {
    return kOK;
}

int RelationalDSConnectionConfig::EnumerateDatabases(std::vector<TString>& names) const {
    // An empty listing is cached as well: the test asks whether a listing was made, not whether it
    // holds names.
    if (!m_databaseCache) {
        std::vector<TString> found;
        if (const TString current = DatabaseName(); !current.isEmpty())
            found.push_back(current);
        m_databaseCache = std::move(found);
    }
    names = *m_databaseCache;
    return kOK;
}

int RelationalDSConnectionConfig::EnumerateTables(std::vector<TableInfo>& tables) const {
    const RefCntPtr<DataSource> dataSource = GetDataSource();
    // Tested before the cache, so without a root connection the answer is kNoConnection even when
    // tables were listed earlier.
    if (!dataSource || !dataSource->HasRootConnection())
        return kNoConnection;
    // The cache is assigned only once the connection has answered; if the listing throws, the next
    // call asks again.
    if (!m_tableCache)
        m_tableCache = dataSource->GetMutableRootConnection()->EnumerateTables(GetConnectionAttributes());
    tables.clear();
    // The entries are built anew from the cached names on each call, with the leaf as caption, no
    // tool tip, and marked available.
    for (const QualifiedName& name : *m_tableCache)
        tables.push_back({name, name.GetLeafValue(), {}, 0, true});
    return kOK;
}

int RelationalDSConnectionConfig::EnumerateSchemas(std::vector<TString>& names) {
    if (!m_schemaCache) {
        std::vector<TableInfo> tables;
        // Leaves before names or the cache is touched, so a failed listing is not remembered and
        // the next call tries again.
        if (const int code = EnumerateTables(tables); code != kOK)
            return code;
        std::vector<TString> schemas;
        for (const TableInfo& table : tables) {
            // A name of one part carries no schema. Otherwise the schema is the part before the
            // last: sales.eu.orders has 3 parts, so part 1, "eu", is taken.
            if (table.name.GetCount() < 2)
                continue;
            const TString schema = table.name.GetPart(table.name.GetCount() - 2);
            // A linear search instead of a sorted set keeps the schemas in the order the tables
            // were listed.
            if (std::find(schemas.begin(), schemas.end(), schema) == schemas.end())
                schemas.push_back(schema);
        }
        m_schemaCache = std::move(schemas);
    }
    names = *m_schemaCache;
    return kOK;
}

TString RelationalDSConnectionConfig::DatabaseName() const {
    return GetConnectionAttribute(TString(DataConnection::attrDatabase));
}

void RelationalDSConnectionConfig::SetDatabaseName(ConnectionAttributes& attrs, const TString& name) {
    attrs[TString(DataConnection::attrDatabase)] = name;
}

void RelationalDSConnectionConfig::SetSchemaName(ConnectionAttributes& attrs, const TString& name) {
    attrs[TString(DataConnection::attrSchema)] = name;
}

// The schemas and tables cached so far were read under the old database, so both go. A connector
// that overrides only the map form hides this overload in its own class and needs a using
// declaration to call it there.
void RelationalDSConnectionConfig::SetDatabaseName(const TString& name) {
    ConnectionAttributes attrs = GetConnectionAttributes();
    SetDatabaseName(attrs, name);
    SetConnectionAttributes(attrs);
    ClearSchemaCache();
    ClearTableCache();
}

// Only the tables are dropped; the schema listing stays, so the other schemas can still be offered
// after one is chosen.
void RelationalDSConnectionConfig::SetSchemaName(const TString& name) {
    ConnectionAttributes attrs = GetConnectionAttributes();
    SetSchemaName(attrs, name);
    SetConnectionAttributes(attrs);
    ClearTableCache();
}

SQLRelationRef RelationalDSConnectionConfig::GetStandardConnectionSQLRelation(const TString&) {
    return {};
}

// The connection is not used by this default. The relation is named by the leaf alone, so
// sales.orders and hr.orders both give a relation named "orders".
RelationalDSConnectionConfig::NewTableRelation
RelationalDSConnectionConfig::BuildNewTableRelation(RefCntPtr<DataConnection>, const QualifiedName& table) {
    return NewTableRelation(MakeRefCnt<SQLTableRelation>(table.GetLeafValue(), table));
}

// Pure virtual in the class yet defined here: a connector has to override it, and can call this
// version for the properties it does not handle itself.
TString RelationalDSConnectionConfig::ValueForProperty(const QualifiedName&, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return GetConnectionClass();
    return {};
}
