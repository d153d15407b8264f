#include "datasync/cli/PostUpgradeCommand.h"

#include "datasync/cli/CommandNames.h"

namespace DataSync {

PostUpgradeCommand::PostUpgradeCommand() : DataSyncCommand(CommandNames::kPostUpgrade, 20) {}

void PostUpgradeCommand::Execute() {
    LogProgress(u"Post-Upgrade the " + TString(kProductDisplayName) + u".");
    ThrowClientNotAvailable();
}

} // namespace DataSync
