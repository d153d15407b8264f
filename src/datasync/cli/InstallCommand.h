#pragma once
// "install": Installs the sync client.

#include "datasync/cli/InstallationCommand.h"

namespace DataSync {

class InstallCommand : public InstallationCommand {
public:
    InstallCommand();
};

} // namespace DataSync
