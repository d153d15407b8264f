#pragma once
// "enableAutoStart": Makes the sync client start at log-on.

#include "datasync/cli/InstallationCommand.h"

namespace DataSync {

class EnableAutoStartCommand : public InstallationCommand {
public:
    EnableAutoStartCommand();
};

} // namespace DataSync
