#pragma once
// "disableAutoStart": Stops the sync client from starting at log-on.

#include "datasync/cli/DataSyncCommand.h"

namespace DataSync {

class DisableAutoStartCommand : public DataSyncCommand {
public:
    DisableAutoStartCommand();

    void Execute() override;
};

} // namespace DataSync
