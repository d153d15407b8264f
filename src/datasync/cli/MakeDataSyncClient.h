#pragma once
// Builds the sync client of a command from its configuration, notification handler and client
// startable; the client starts the startable, so the processing environment is up on return.

#include <memory>

namespace DataSync {

class DataSyncClient;
class DataSyncConfiguration;
class IDataSyncNotificationHandler;
class IStartable;

// A missing configuration raises category 18, client message 57; the client checks the others.
std::shared_ptr<DataSyncClient> MakeDataSyncClient(std::shared_ptr<DataSyncConfiguration> configuration,
                                                   std::shared_ptr<IDataSyncNotificationHandler> handler,
                                                   std::shared_ptr<IStartable> clientStartable);

} // namespace DataSync
