#include "datasync/cli/GetDataSourcesCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/ConsoleOutput.h"
#include "datasync/client/DataSourceCollection.h"
#include "datasync/client/DataSyncClient.h"

namespace DataSync {

GetDataSourcesCommand::GetDataSourcesCommand() : DataSyncCommand(CommandNames::kGetDataSources, 14) {}

void GetDataSourcesCommand::Execute() {
    LogProgress(u"Retrieving the data sources of the " + TString(kProductDisplayName) + u".");
    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    const std::shared_ptr<DataSourceCollection> dataSources = client->GetDataSources();
    ReportResult(FormatCommandMessage(35));
    WriteLineToConsole(dataSources->ToText());
}

} // namespace DataSync
