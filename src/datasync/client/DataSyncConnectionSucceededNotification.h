#pragma once
// The service answered a request with a success status.

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"

namespace DataSync {

class DataSyncConnectionSucceededNotification : public DataSyncNotification {
public:
    void Dispatch(IDataSyncNotificationHandler& handler) override { handler.OnConnectionSucceeded(*this); }
};

} // namespace DataSync
