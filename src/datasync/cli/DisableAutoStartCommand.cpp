#include "datasync/cli/DisableAutoStartCommand.h"

#include "datasync/cli/CommandNames.h"

namespace DataSync {

DisableAutoStartCommand::DisableAutoStartCommand() : DataSyncCommand(CommandNames::kDisableAutoStart, 11) {}

void DisableAutoStartCommand::Execute() {
    LogProgress(u"Disabling the auto start of the " + TString(kProductDisplayName) + u".");
    ThrowClientNotAvailable();
}

} // namespace DataSync
