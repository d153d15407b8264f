#pragma once
// "disableAutoStart": Stops the sync client from starting at log-on.

#include "datasync/cli/InstallationCommand.h"

namespace DataSync {

class DisableAutoStartCommand : public InstallationCommand {
public:
    DisableAutoStartCommand();
};

} // namespace DataSync
