#pragma once
// "enableAutoStart": Makes the sync client start at log-on.

#include "datasync/cli/DataSyncCommand.h"

namespace DataSync {

class EnableAutoStartCommand : public DataSyncCommand {
public:
    EnableAutoStartCommand();

    void Execute() override;
};

} // namespace DataSync
