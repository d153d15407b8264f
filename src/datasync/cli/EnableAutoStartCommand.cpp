#include "datasync/cli/EnableAutoStartCommand.h"

#include "datasync/cli/CommandNames.h"

namespace DataSync {

EnableAutoStartCommand::EnableAutoStartCommand() : DataSyncCommand(CommandNames::kEnableAutoStart, 12) {}

void EnableAutoStartCommand::Execute() {
    LogProgress(u"Enabling the auto start of the " + TString(kProductDisplayName) + u".");
    ThrowClientNotAvailable();
}

} // namespace DataSync
