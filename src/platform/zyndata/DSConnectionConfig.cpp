/*
 * Fills connection attributes from the caller's parameters and later builds a connection from them
 * to install as the data source's root.
 */
#include "platform/zyndata/DSConnectionConfig.h"

#include "platform/zyndata/DataConnectionFactory.h"
#include "platform/zyndata/SQLConnection.h"

DSConnectionConfig::DSConnectionConfig(RefCntPtr<DataSource> dataSource, int flags)
    : BaseConnectionConfig(std::move(dataSource), flags) {}

DSConnectionConfig::~DSConnectionConfig() = default;

// An empty text leaves the attribute as it was, so an existing port survives parameters without
// one. The database is not copied here; it stays reachable through GetParameters. The reference
// params remains valid after the move because m_parameters then holds the object.
void DSConnectionConfig::Init(RefCntPtr<DSConnectorParams> parameters) {
    const DSConnectorParams& params = *parameters;
    m_parameters = std::move(parameters);
    if (!params.Server().isEmpty())
        SetConnectionAttribute(TString(DataConnection::attrServer), params.Server());
    if (!params.Port().isEmpty())
        SetConnectionAttribute(TString(DataConnection::attrPort), params.Port());
    if (!params.Username().isEmpty())
        SetConnectionAttribute(TString(DataConnection::attrUsername), params.Username());
}

int DSConnectionConfig::CreateDataSource(IWorkbookEditorProvider*) {
    const RefCntPtr<DataSource> dataSource = GetDataSource();
    if (!dataSource)
        return kNoDataSource;
    RefCntPtr<DataConnection> connection = DataConnectionFactory::CreateConnection(GetConnectionAttributes());
    if (dataSource->HasRootConnection()) {
        // The relation is carried over only when both connections are SQL connections, and before
        // the old root is replaced, since it is read from there.
        const auto oldSql = DynamicPointerCast<SQLConnection>(dataSource->GetMutableRootConnection());
        const auto newSql = DynamicPointerCast<SQLConnection>(connection);
        if (oldSql && newSql) {
            newSql->SetRelation(oldSql->GetRelation());
            newSql->SetRelationNames(oldSql->GetRelationNames());
        }
    }
    dataSource->SetRootConnection(connection);
    dataSource->SetModified(true);
    return kCreated;
}
