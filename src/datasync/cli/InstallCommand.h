#pragma once
// "install": Installs the sync client.

#include "datasync/cli/DataSyncCommand.h"

namespace DataSync {

class InstallCommand : public DataSyncCommand {
public:
    InstallCommand();

    void Execute() override;
};

} // namespace DataSync
