#pragma once
// The service refused a download of the data sources as unauthorised.

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"

namespace DataSync {

class ClientIsUnauthorizedNotification : public DataSyncNotification {
public:
    void Dispatch(IDataSyncNotificationHandler& handler) override { handler.OnClientIsUnauthorized(*this); }
};

} // namespace DataSync
