#pragma once
// "postUpgrade": Completes an upgrade of the sync client.

#include "datasync/cli/InstallationCommand.h"

namespace DataSync {

class PostUpgradeCommand : public InstallationCommand {
public:
    PostUpgradeCommand();
};

} // namespace DataSync
