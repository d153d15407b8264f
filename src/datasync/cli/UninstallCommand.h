#pragma once
// "uninstall": Removes the sync client's installation.

#include "datasync/cli/DataSyncCommand.h"

namespace DataSync {

class UninstallCommand : public DataSyncCommand {
public:
    UninstallCommand();

    void Execute() override;
};

} // namespace DataSync
