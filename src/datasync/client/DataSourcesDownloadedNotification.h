#pragma once
// The data sources of the client were downloaded; carries the collection the data-source handler caches.

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"

#include <memory>

namespace DataSync {

class DataSourceCollection;

class DataSourcesDownloadedNotification : public DataSyncNotification {
public:
    explicit DataSourcesDownloadedNotification(std::shared_ptr<DataSourceCollection> dataSourcesValue)
        : dataSources(std::move(dataSourcesValue)) {}

    void Dispatch(IDataSyncNotificationHandler& handler) override { handler.OnDataSourcesDownloaded(*this); }

    const std::shared_ptr<DataSourceCollection>& GetDataSources() const { return dataSources; }

private:
    std::shared_ptr<DataSourceCollection> dataSources;
};

} // namespace DataSync
