#pragma once
// The command program's notification handler: it shows nothing, so notifications posted while a
// command runs never reach the console.

#include "datasync/client/IDataSyncNotificationHandler.h"

class DataSyncNotificationHandler : public DataSync::IDataSyncNotificationHandler {};
