/*
 * Describes the command to InstallationCommand through constructor arguments alone; the
 * captureless lambda holds the one call to make on the installation handler.
 */
#include "datasync/cli/DisableAutoStartCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/client/IInstallationHandler.h"

namespace DataSync {

DisableAutoStartCommand::DisableAutoStartCommand()
    : InstallationCommand(
          CommandNames::kDisableAutoStart, 11, u"Disabling the auto start of the ",
          [](IInstallationHandler& handler) { handler.DisableAutoStart(); }, 32) {}

} // namespace DataSync
