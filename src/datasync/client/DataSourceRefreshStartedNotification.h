#pragma once
// A refresh of one data source began (its refresh lock is taken).

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"
#include "platform/zyncore/TString.h"

namespace DataSync {

class DataSourceRefreshStartedNotification : public DataSyncNotification {
public:
    explicit DataSourceRefreshStartedNotification(const TString& dataSourceUriValue)
        : dataSourceUri(dataSourceUriValue) {}

    void Dispatch(IDataSyncNotificationHandler& handler) override {
        handler.OnDataSourceRefreshStarted(*this);
    }

    const TString& GetDataSourceUri() const { return dataSourceUri; }

private:
    TString dataSourceUri;
};

} // namespace DataSync
