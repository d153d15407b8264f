#include "datasync/cli/EnableAutoStartCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/client/IInstallationHandler.h"

namespace DataSync {

EnableAutoStartCommand::EnableAutoStartCommand()
    : InstallationCommand(
          CommandNames::kEnableAutoStart, 12, u"Enabling the auto start of the ",
          [](IInstallationHandler& handler) { handler.EnableAutoStart(); }, 33) {}

} // namespace DataSync
