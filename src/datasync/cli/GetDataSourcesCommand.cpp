#include "datasync/cli/GetDataSourcesCommand.h"

#include "datasync/cli/CommandNames.h"

namespace DataSync {

GetDataSourcesCommand::GetDataSourcesCommand() : DataSyncCommand(CommandNames::kGetDataSources, 14) {}

void GetDataSourcesCommand::Execute() {
    LogProgress(u"Retrieving the data sources of the " + TString(kProductDisplayName) + u".");
    ThrowClientNotAvailable();
}

} // namespace DataSync
