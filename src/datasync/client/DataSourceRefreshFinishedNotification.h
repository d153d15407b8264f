/*
 * Carries the URI of the refreshed data source to a notification handler: Dispatch passes the
 * object itself to OnDataSourceRefreshFinished, so code that holds only the base type still
 * reaches the handler method for this event.
 */
#pragma once
// A refresh of one data source ended successfully.

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"
#include "platform/zyncore/TString.h"

namespace DataSync {

class DataSourceRefreshFinishedNotification : public DataSyncNotification {
public:
    explicit DataSourceRefreshFinishedNotification(const TString& dataSourceUriValue)
        : dataSourceUri(dataSourceUriValue) {}

    void Dispatch(IDataSyncNotificationHandler& handler) override {
        handler.OnDataSourceRefreshFinished(*this);
    }

    const TString& GetDataSourceUri() const { return dataSourceUri; }

private:
    TString dataSourceUri;
};

} // namespace DataSync
