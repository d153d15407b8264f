#pragma once
// The service no longer knows the client, and every stored credential has been deleted.

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"

namespace DataSync {

class ClientLogoutNotification : public DataSyncNotification {
public:
    void Dispatch(IDataSyncNotificationHandler& handler) override { handler.OnClientLogout(*this); }
};

} // namespace DataSync
