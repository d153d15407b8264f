/*
 * Configures the installation base class with this command's name, its wording and a callback that
 * calls Uninstall.
 */
#include "datasync/cli/UninstallCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/client/IInstallationHandler.h"

namespace DataSync {

UninstallCommand::UninstallCommand()
    : InstallationCommand(
          CommandNames::kUninstall, 29, u"Uninstalling the ",
          [](IInstallationHandler& handler) { handler.Uninstall(); }, 48) {}

} // namespace DataSync
