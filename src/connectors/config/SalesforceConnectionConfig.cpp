/*
 * Loads the document of standard connections at construction, completes the API version in Init,
 * and then answers from the data source's root connection. The document, the names taken from it
 * and the cache of relations work together: the names decide whether standard connections are
 * offered, and a relation is built from the document when its name is first asked for. The table
 * listing uses none of these; it compares the base's list with the live one.
 */
#include "connectors/config/SalesforceConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/FeatureFlags.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/JoinDescription.h"
#include "platform/zyndata/RelationCloner.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zyndata/SQLRelationEditor.h"
#include "platform/zyndata/XMLTokens.h"
#include "platform/zynmixins/SalesforceMigrationHelpers.h"
#include "platform/zynmixins/SalesforceUtils.h"

#include <memory>
#include <set>

SalesforceConnectionConfig::SalesforceConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetHasDatabases(false);
    SetHasStandardConnections(true);
    SetConnectionType(ConnectionTypeServer);
    // The document has to be loaded before the names are taken from it. Both are kept, since
    // relations are later built from the same document.
    SalesforceUtils::GetStandardConnectionsDOM(m_standardConnections);
    SalesforceUtils::GetStandardConnectionsList(m_standardConnections, m_standardConnectionNames);
}

SalesforceConnectionConfig::~SalesforceConnectionConfig() = default;

void SalesforceConnectionConfig::Init(RefCntPtr<DSConnectorParams> parameters) {
    // Nothing below reads the parameters, so they can be moved. The base runs before the version
    // is tested, so a version it has set is seen and kept; only an empty one is replaced by the
    // default.
    RelationalDSConnectionConfig::Init(std::move(parameters));
    const TString version(SalesforceConstants::attrRemoteAPIVersion);
    if (GetConnectionAttribute(version).isEmpty())
        SetConnectionAttribute(version, SalesforceMigrationHelpers::GetSalesforceAPIVersionDefault());
}

TString SalesforceConnectionConfig::GetConnectionClass() const {
    return TString(SalesforceConstants::valueClassAttr);
}

int SalesforceConnectionConfig::CreateDataSource(IWorkbookEditorProvider* provider) {
    const int code = DSConnectionConfig::CreateDataSource(provider);
    // The refresh attributes are set only when a data source was really created; any other code is
    // returned with the connection states left as the base call left them.
    if (code == kCreated)
        GetMutableConnectionStates().SetExtractRefreshAttributes({
            {TString(XMLTokens::attrIncrementalUpdates), TString(XMLTokens::valueTrue)}
        });
    return code;
}

TString SalesforceConnectionConfig::GetDefaultServerName() const {
    return TString(SalesforceConstants::valueDefaultServer);
}

bool SalesforceConnectionConfig::ShouldEnumerateStandardConnections() const {
    return !m_standardConnectionNames.empty();
}

int SalesforceConnectionConfig::EnumerateStandardConnections(std::vector<TString>& names) {
    names = m_standardConnectionNames;
    return kOK;
}

int SalesforceConnectionConfig::EnumerateTables(std::vector<TableInfo>& tables) const {
    if (FeatureFlags::Get().IsOn(kPlainTableListFeatureFlag))
        return RelationalDSConnectionConfig::EnumerateTables(tables);
    // The base fills a separate list, so each entry can be marked before it is appended and
    // entries already in the caller's vector stay untouched.
    std::vector<TableInfo> listed;
    const int code = RelationalDSConnectionConfig::EnumerateTables(listed);
    // With nothing to mark, the live connection is not asked at all, and the base's code is
    // returned.
    if (listed.empty())
        return code;
    const std::vector<QualifiedName> offered =
        GetDataSource()->GetMutableRootConnection()->EnumerateTables(GetConnectionAttributes());
    const std::set<QualifiedName> live(offered.begin(), offered.end());
    // Tables that are not offered are kept, not dropped. If A and B are listed and only A is
    // offered, both are appended in that order: A as available, B as unavailable with a tool tip.
    for (TableInfo table : listed) {
        table.available = live.count(table.name) != 0;
        if (!table.available)
            table.toolTip = LookupTStr(6577);
        tables.push_back(std::move(table));
    }
    return code;
}

SQLRelationRef SalesforceConnectionConfig::GetStandardConnectionSQLRelation(const TString& name) {
    const RefCntPtr<DataSource> dataSource = GetDataSource();
    // These early returns give an empty relation without storing it, so a later request for the
    // same name can still succeed once a SQL connection is there.
    if (!dataSource || !dataSource->HasRootConnection())
        return {};
    const RefCntPtr<SQLConnection> sql =
        DynamicPointerCast<SQLConnection>(dataSource->GetMutableRootConnection());
    if (!sql)
        return {};
    auto cached = m_relations.find(name);
    if (cached == m_relations.end()) {
        const std::map<TString, const DOMElement*> elements =
            SalesforceUtils::GetConnectionElementsByName(m_standardConnections);
        // A name the document does not define leaves this relation empty; it is stored all the
        // same, so the document is not searched again for that name.
        SQLRelationRef relation;
        if (const auto element = elements.find(name); element != elements.end()) {
            const auto editor = std::make_unique<SQLRelationEditor>(*sql);
            SalesforceUtils::SetRelationFromStandardConnection(*element->second, *editor);
            // The editor is destroyed at the end of this block, so the cache gets a clone that
            // does not depend on it.
            relation = RelationCloner::Clone(editor->GetRelation());
        }
        cached = m_relations.emplace(name, std::move(relation)).first;
    }
    return cached->second;
}

TString SalesforceConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                     const TString& property) const {
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(false);
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6560);
    if (property == TString(JoinDescription::ConnectionTipText))
        return LookupTStr(7112);
    if (property == TString(JoinDescription::DatabaseHeaderLabel))
        return LookupTStr(4667);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

RefCntPtr<BaseConnectionConfig> CreateSalesforceConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<SalesforceConnectionConfig>(std::move(dataSource));
}
