#include "datasync/cli/InstallCommand.h"

#include "datasync/cli/CommandNames.h"

namespace DataSync {

InstallCommand::InstallCommand() : DataSyncCommand(CommandNames::kInstall, 17) {}

void InstallCommand::Execute() {
    LogProgress(u"Installing the " + TString(kProductDisplayName) + u".");
    ThrowClientNotAvailable();
}

} // namespace DataSync
