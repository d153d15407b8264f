#include "datasync/cli/InstallCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/client/IInstallationHandler.h"

namespace DataSync {

InstallCommand::InstallCommand()
    : InstallationCommand(
          CommandNames::kInstall, 17, u"Installing the ",
          [](IInstallationHandler& handler) { handler.Install(); }, 37) {}

} // namespace DataSync
