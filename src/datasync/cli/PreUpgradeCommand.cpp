#include "datasync/cli/PreUpgradeCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/client/IInstallationHandler.h"

namespace DataSync {

PreUpgradeCommand::PreUpgradeCommand()
    : InstallationCommand(
          CommandNames::kPreUpgrade, 21, u"Pre-Upgrade the ",
          [](IInstallationHandler& handler) { handler.PreUpgrade(); }, 41) {}

} // namespace DataSync
