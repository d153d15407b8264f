#pragma once
// "preUpgrade": Prepares the sync client for an upgrade.

#include "datasync/cli/DataSyncCommand.h"

namespace DataSync {

class PreUpgradeCommand : public DataSyncCommand {
public:
    PreUpgradeCommand();

    void Execute() override;
};

} // namespace DataSync
