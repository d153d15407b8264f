#include "datasync/cli/PostUpgradeCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/client/IInstallationHandler.h"

namespace DataSync {

PostUpgradeCommand::PostUpgradeCommand()
    : InstallationCommand(
          CommandNames::kPostUpgrade, 20, u"Post-Upgrade the ",
          [](IInstallationHandler& handler) { handler.PostUpgrade(); }, 40) {}

} // namespace DataSync
