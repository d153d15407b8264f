#pragma once
// "postUpgrade": Completes an upgrade of the sync client.

#include "datasync/cli/DataSyncCommand.h"

namespace DataSync {

class PostUpgradeCommand : public DataSyncCommand {
public:
    PostUpgradeCommand();

    void Execute() override;
};

} // namespace DataSync
