#pragma once
// "uninstall": Removes the sync client's installation.

#include "datasync/cli/InstallationCommand.h"

namespace DataSync {

class UninstallCommand : public InstallationCommand {
public:
    UninstallCommand();
};

} // namespace DataSync
