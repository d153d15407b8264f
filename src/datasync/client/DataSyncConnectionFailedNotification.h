#pragma once
// The service could not be reached (name resolution, connection, send or receive failed).

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"

namespace DataSync {

class DataSyncConnectionFailedNotification : public DataSyncNotification {
public:
    void Dispatch(IDataSyncNotificationHandler& handler) override { handler.OnConnectionFailed(*this); }
};

} // namespace DataSync
