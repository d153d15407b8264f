/*
 * Presents Splunk saved searches as standard connections in place of databases, schemas and
 * tables. Both the list of names and the lookup of a chosen name run EnumerateTables afresh, so
 * they share no stored list. A chosen name is matched to a listed table, and a relation on that
 * table is then built on a cloned connection.
 */
#include "connectors/config/SplunkConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"
#include "platform/zyndata/SQLConnection.h"

#include <algorithm>

namespace {

constexpr const char16_t* kSource = u"modules/connectors/zynmixinspro/main/connect/SplunkConnectionConfig";

} // namespace

SplunkConnectionConfig::SplunkConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    // The three table-picking levels are switched off together and standard connections switched
    // on, which leaves the saved searches as the thing to choose.
    SetHasDatabases(false);
    SetHasSchemas(false);
    SetHasTables(false);
    SetHasStandardConnections(true);
    SetConnectionType(ConnectionTypeServer);
}

SplunkConnectionConfig::~SplunkConnectionConfig() = default;

TString SplunkConnectionConfig::GetConnectionClass() const {
    return TString(SplunkConstants::valueClassAttr);
}

TString SplunkConnectionConfig::GetDefaultPort() const {
    return TString(SplunkConstants::valueDefaultPort);
}

bool SplunkConnectionConfig::ShouldEnumerateStandardConnections() const {
    return IsConnected();
}

TString SplunkConnectionConfig::GetStandardConnectionPlaceholderText() const {
    return LookupTStr(5508);
}

// Names are appended, so entries already in the vector stay. On a failed enumeration nothing is
// added and the code goes back to the caller unchanged.
int SplunkConnectionConfig::EnumerateStandardConnections(std::vector<TString>& names) {
    std::vector<TableInfo> tables;
    const int code = EnumerateTables(tables);
    if (code == kOK)
        for (const TableInfo& table : tables)
            names.push_back(table.name.GetLeafValue());
    return code;
}

SQLRelationRef SplunkConnectionConfig::GetStandardConnectionSQLRelation(const TString& name) {
    std::vector<TableInfo> tables;
    // A failed enumeration yields an empty relation rather than an exception, so callers must
    // check the result before using it.
    if (EnumerateTables(tables) != kOK)
        return {};
    // The comparison is exact and uses the same leaf value that EnumerateStandardConnections hands
    // out; if two tables share a leaf, the first one listed wins.
    const auto savedSearch = std::find_if(tables.begin(), tables.end(), [&](const TableInfo& table) {
        return table.name.GetLeafValue() == name;
    });
    if (savedSearch == tables.end())
        ThrowLogicException(kSource, 120, u"savedSearchIter != tables.end()");
    const RefCntPtr<DataConnection> clone = GetDataSource()->GetMutableRootConnection()->Clone();
    const RefCntPtr<SQLConnection> sqlConn = DynamicPointerCast<SQLConnection>(clone);
    if (!sqlConn)
        ThrowLogicException(kSource, 126, u"sqlConn");
    // The clone's own relation is emptied first, so the new one holds only the saved search's
    // table.
    sqlConn->SetRelation(SQLRelationRef());
    return BuildNewTableRelation(sqlConn, savedSearch->name).GetRelation();
}

TString SplunkConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6889);
    if (property == TString(JoinDescription::StandardConnectionHeaderLabel))
        return LookupTStr(6980);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateSplunkConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<SplunkConnectionConfig>(std::move(dataSource));
}
