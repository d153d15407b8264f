#include "datasync/cli/UninstallCommand.h"

#include "datasync/cli/CommandNames.h"

namespace DataSync {

UninstallCommand::UninstallCommand() : DataSyncCommand(CommandNames::kUninstall, 29) {}

void UninstallCommand::Execute() {
    LogProgress(u"Uninstalling the " + TString(kProductDisplayName) + u".");
    ThrowClientNotAvailable();
}

} // namespace DataSync
