#pragma once
// "preUpgrade": Prepares the sync client for an upgrade.

#include "datasync/cli/InstallationCommand.h"

namespace DataSync {

class PreUpgradeCommand : public InstallationCommand {
public:
    PreUpgradeCommand();
};

} // namespace DataSync
