#include "datasync/cli/MakeDataSyncClient.h"

#include "datasync/client/DataSyncClient.h"
#include "datasync/client/DataSyncConfiguration.h"
#include "datasync/client/IDataSyncNotificationHandler.h"
#include "datasync/common/DataSyncExceptionFactory.h"

namespace DataSync {

std::shared_ptr<DataSyncClient> MakeDataSyncClient(std::shared_ptr<DataSyncConfiguration> configuration,
                                                   std::shared_ptr<IDataSyncNotificationHandler> handler,
                                                   std::shared_ptr<IStartable> clientStartable) {
    if (!configuration)
        throw DataSyncExceptionFactory::Instance().CreateException(18, 57);
    return std::make_shared<DataSyncClient>(std::move(configuration), std::move(handler),
                                            std::move(clientStartable));
}

} // namespace DataSync
