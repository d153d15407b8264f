/*
 * Keeps the list free of null references on adding, which lets the disconnect loop call each entry
 * without a check.
 */
#include "platform/zyndata/Namespace.h"

#include <algorithm>

void Namespace::AddDataSource(DataSourceRef dataSource) {
    if (dataSource)
        m_dataSources.push_back(std::move(dataSource));
}

bool Namespace::RemoveDataSource(const DataSourceRef& dataSource) {
    const auto found = std::find(m_dataSources.begin(), m_dataSources.end(), dataSource);
    if (found == m_dataSources.end())
        return false;
    // Erases the first match only; adding does not filter duplicates.
    m_dataSources.erase(found);
    return true;
}

void Namespace::DisconnectAllDataSources() {
    for (const DataSourceRef& dataSource : m_dataSources)
        dataSource->Disconnect();
}
