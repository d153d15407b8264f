#include "datasync/cli/PreUpgradeCommand.h"

#include "datasync/cli/CommandNames.h"

namespace DataSync {

PreUpgradeCommand::PreUpgradeCommand() : DataSyncCommand(CommandNames::kPreUpgrade, 21) {}

void PreUpgradeCommand::Execute() {
    LogProgress(u"Pre-Upgrade the " + TString(kProductDisplayName) + u".");
    ThrowClientNotAvailable();
}

} // namespace DataSync
