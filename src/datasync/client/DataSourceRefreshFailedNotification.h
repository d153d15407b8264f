#pragma once
// A refresh of one data source failed: the category of the exception that ended it and the refresh
// error type (1, unknown, when the failure carried none).

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"
#include "platform/zyncore/TString.h"

#include <cstdint>

namespace DataSync {

class DataSourceRefreshFailedNotification : public DataSyncNotification {
public:
    DataSourceRefreshFailedNotification(const TString& dataSourceUriValue, std::int32_t categoryValue,
                                        std::int32_t errorTypeValue)
        : dataSourceUri(dataSourceUriValue), category(categoryValue), errorType(errorTypeValue) {}

    void Dispatch(IDataSyncNotificationHandler& handler) override {
        handler.OnDataSourceRefreshFailed(*this);
    }

    const TString& GetDataSourceUri() const { return dataSourceUri; }
    std::int32_t GetCategory() const { return category; }
    std::int32_t GetErrorType() const { return errorType; }

private:
    TString dataSourceUri;
    std::int32_t category;
    std::int32_t errorType;
};

} // namespace DataSync
