#pragma once
// The data sources a workbook document holds, in the order they were added.

#include "platform/zyndata/DataSource.h"

#include <vector>

class Namespace {
public:
    void AddDataSource(DataSourceRef dataSource);
    // True when it was there.
    bool RemoveDataSource(const DataSourceRef& dataSource);
    const std::vector<DataSourceRef>& GetDataSources() const { return m_dataSources; }
    // Drops the protocol of every data source's root connection.
    void DisconnectAllDataSources();

private:
    std::vector<DataSourceRef> m_dataSources;
};
