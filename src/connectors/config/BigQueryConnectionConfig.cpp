/*
 * Maps the data layer's database and schema onto a BigQuery project and dataset and keeps the
 * connection attributes in line with the choice. Projects come from a lister function shared by
 * all instances and are cached in m_projects as name to catalog; EnumerateDatabases fills that
 * cache, SetDatabaseName adds names to it, and UpdateODBCAttributes looks up catalogs in it.
 * Choosing a project clears the dataset, so a project must be set before its dataset. Both setters
 * finish their own attribute edits before UpdateODBCAttributes, which rebuilds the driver's
 * connect-string extras unless the native protocol is preferred.
 */
#include "connectors/config/BigQueryConnectionConfig.h"

#include "connectors/common/GoogleConnectorConstants.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/JoinDescription.h"
#include "platform/zynmixins/BigQueryProtocolHelpers.h"
#include "platform/zynmixins/ODBCConnectString.h"
#include "platform/zynmixins/ODBCConnectStringConstants.h"
#include "platform/zynmixins/ODBCConstants.h"

#include <algorithm>
#include <stdexcept>

namespace {

using G = GoogleConnectorConstants;

constexpr std::u16string_view kDriverDescription = u"Description";
constexpr std::u16string_view kDescription = u"Sample Simba BigQuery DSN";

// Stands in until a real lister is installed. It throws without touching the project map, and puts
// the class attribute in the message to show which connection asked.
void NoProjectLister(const ConnectionAttributes& attrs, ConnectionAttributes&) {
    throw DataSourceException(u"The connector is not available yet: DispatchBigQueryAttributes (class \"" +
                                  LookupString(attrs, TString(DataConnection::attrClass)) + u"\")",
                              DataSourceExceptionType::UnsupportedPlatform);
}

// Holds the lister in a function-local static, which is initialised on first use and so does not
// depend on the start-up order of other source files. The reference lets SetProjectLister replace
// it for the whole process.
BigQueryConnectionConfig::ProjectLister& Lister() {
    static BigQueryConnectionConfig::ProjectLister lister = &NoProjectLister;
    return lister;
}

// A required attribute: a missing one raises the standard out-of-range error.
const TString& Required(const ConnectionAttributes& attrs, std::u16string_view name) {
    const auto found = attrs.find(TString(name));
    if (found == attrs.end())
        throw std::out_of_range("invalid unordered_map<K, T> key");
    return found->second;
}

} // namespace

BigQueryConnectionConfig::BigQueryConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasDatabases(true);
    SetHasSchemas(true);
}

BigQueryConnectionConfig::~BigQueryConnectionConfig() = default;

void BigQueryConnectionConfig::SetProjectLister(ProjectLister lister) {
    // A null argument brings the throwing default back, so EnumerateDatabases can call the pointer
    // without a null test.
    Lister() = lister ? lister : &NoProjectLister;
}

void BigQueryConnectionConfig::UpdateODBCAttributes(ConnectionAttributes& attrs) {
    // On the native protocol nothing below runs: the attributes and m_driverSettings stay as they
    // were, and the OAuth attributes are not required.
    if (BigQueryProtocolHelpers::PreferNativeProtocol(attrs))
        return;
    // Each of the three OAuth attributes must be present, though it may be empty; a missing one
    // throws std::out_of_range before the catalog and the extras are written.
    m_driverSettings[TString(G::driverRefreshToken)] = Required(attrs, G::attrRefreshToken);
    m_driverSettings[TString(G::driverClientId)] = Required(attrs, G::attrClientId);
    m_driverSettings[TString(G::driverClientSecret)] = Required(attrs, G::attrClientSecret);

    const TString project = attrs[TString(G::attrProject)];
    const auto known = m_projects.find(project);
    // The catalog is known just for a project in the cache. An empty project, or one not yet
    // listed or chosen, falls to the default catalog with no execution catalog. For a shared
    // project, queries run in a project the account owns, so that one's catalog is looked up as
    // well.
    if (!project.isEmpty() && known != m_projects.end()) {
        attrs[TString(G::attrCatalogName)] = known->second;
        attrs[TString(G::attrExecCatalog)] = BigQueryProtocolHelpers::IsSharedProject(attrs)
                                                 ? BigQueryProtocolHelpers::FindOwnedProject(m_projects)
                                                 : TString();
    } else {
        attrs[TString(G::attrCatalogName)] = TString(G::valueDefaultCatalog);
        attrs[TString(G::attrExecCatalog)] = TString();
    }
    m_driverSettings[TString(kDriverDescription)] = TString(kDescription);

    // Every value quoted: a token or secret holding ';' or '=' must not add a keyword.
    TString extras;
    for (const auto& [name, value] : m_driverSettings) {
        // Empty settings are left out and the separator goes before every pair but the first, so
        // three filled settings give two separators and none at the end. The map is unordered, so
        // the order of the pairs must not be relied on.
        if (value.isEmpty())
            continue;
        if (!extras.isEmpty())
            extras += ODBCConnectStringConstants::SEP_PARAM;
        extras += ODBCConnectString::FormatKeyValuePair(name, value, TString(), false);
    }
    attrs[TString(ODBCConstants::attrODBCConnectStringExtras)] = extras;
}

void BigQueryConnectionConfig::Init(RefCntPtr<DSConnectorParams> parameters) {
    RelationalDSConnectionConfig::Init(std::move(parameters));
    // Marks the cached projects for a fresh listing, since the new parameters may bring other
    // credentials; the map itself is kept until EnumerateDatabases runs.
    m_projectsStale = true;
    ConnectionAttributes copy = GetConnectionAttributes();
    if (LookupString(copy, TString(DataConnection::attrServer)).isEmpty())
        SetConnectionAttribute(TString(DataConnection::attrServer),
                               TString(BigQueryConstants::valueServerAttr));
    UpdateODBCAttributes(copy);
    SetConnectionAttribute(TString(DataConnection::attrAuthentication),
                           TString(DataConnection::valueYesAttr));
}

TString BigQueryConnectionConfig::GetConnectionClass() const {
    return TString(BigQueryConstants::valueClassAttr);
}

TString BigQueryConnectionConfig::DatabaseName() const {
    return GetConnectionAttribute(TString(G::attrProject));
}

// Datasets belong to a project, so there is nothing to list before one is chosen;
// ShouldEnumerateTables needs the dataset as well.
bool BigQueryConnectionConfig::ShouldEnumerateSchemas() const {
    return !DatabaseName().isEmpty();
}

bool BigQueryConnectionConfig::ShouldEnumerateTables() const {
    return !DatabaseName().isEmpty() && !SchemaName().isEmpty();
}

int BigQueryConnectionConfig::EnumerateDatabases(std::vector<TString>& names) const {
    // Lists again when the cache is empty or stale. The stale flag is cleared after the lister
    // returns, so a lister that throws leaves the cache empty and the next call tries again.
    if (m_projects.empty() || m_projectsStale) {
        m_projects.clear();
        Lister()(GetConnectionAttributes(), m_projects);
        m_projectsStale = false;
    }
    names.clear();
    for (const auto& entry : m_projects)
        names.push_back(entry.first);
    // Compares upper-cased copies, so "alpha" comes before "Beta". Names that differ just in case
    // compare equal, and their order is then unspecified.
    std::sort(names.begin(), names.end(),
              [](const TString& a, const TString& b) { return a.toUpper() < b.toUpper(); });
    return kOK;
}

void BigQueryConnectionConfig::SetDatabaseName(ConnectionAttributes& attrs, const TString& name) {
    // A name missing from the cache, such as one typed by hand, becomes its own catalog: "my-proj"
    // is stored as "my-proj" to "my-proj". This must come before UpdateODBCAttributes, which would
    // otherwise take the default catalog for it.
    if (!m_projects.count(name))
        m_projects[name] = name;
    attrs[TString(G::attrProject)] = name;
    attrs[TString(G::attrCatalogName)] = m_projects[name];
    if (BigQueryProtocolHelpers::IsSharedProject(GetConnectionAttributes()))
        attrs[TString(G::attrExecCatalog)] = BigQueryProtocolHelpers::FindOwnedProject(m_projects);
    // The dataset is held under two keys, both written by SetSchemaName; both must go, or a
    // dataset of the former project would stay chosen.
    attrs.erase(TString(DataConnection::attrSchema));
    attrs.erase(TString(G::attrBigQuerySchema));
    UpdateODBCAttributes(attrs);
    ClearSchemaCache();
    ClearTableCache();
}

void BigQueryConnectionConfig::SetSchemaName(ConnectionAttributes& attrs, const TString& name) {
    attrs[TString(G::attrBigQuerySchema)] = name;
    attrs[TString(DataConnection::attrSchema)] = name;
    UpdateODBCAttributes(attrs);
    RelationalDSConnectionConfig::SetSchemaName(attrs, name);
}

RelationalDSConnectionConfig::NewTableRelation
BigQueryConnectionConfig::BuildNewTableRelation(RefCntPtr<DataConnection> connection,
                                                const QualifiedName& table) {
    // Records the table's leaf name, without its qualifiers, in the configuration's own attributes
    // before the base class builds the relation.
    SetConnectionAttribute(TString(G::attrTable), table.GetLeafValue());
    return RelationalDSConnectionConfig::BuildNewTableRelation(std::move(connection), table);
}

TString BigQueryConnectionConfig::ValueForProperty(const QualifiedName& table,
                                                   const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(99);
    if (property == TString(JoinDescription::DatabaseHeaderLabel))
        return LookupTStr(6235);
    if (property == TString(JoinDescription::SchemaHeaderLabel))
        return LookupTStr(6236);
    if (property == TString(JoinDescription::DatabaseComboFallbackText))
        return LookupTStr(5484);
    if (property == TString(JoinDescription::SchemaComboFallbackText))
        return LookupTStr(5482);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

void BigQueryConnectionConfig::ClearDatabaseCache() {
    RelationalDSConnectionConfig::ClearDatabaseCache();
    // An empty map is enough to make the next EnumerateDatabases list again, so the stale flag
    // need not be set.
    m_projects.clear();
}

TString BigQueryConnectionConfig::GetProjectLabel() const {
    return LookupTStr(5495);
}

TString BigQueryConnectionConfig::GetDatasetLabel() const {
    return LookupTStr(5494);
}

TString BigQueryConnectionConfig::GetProjectPlaceholderText() const {
    return LookupTStr(5499);
}

RefCntPtr<BaseConnectionConfig> CreateBigQueryConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<BigQueryConnectionConfig>(std::move(dataSource));
}
