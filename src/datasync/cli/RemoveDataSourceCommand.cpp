#include "datasync/cli/RemoveDataSourceCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/client/DataSyncClient.h"

namespace DataSync {

RemoveDataSourceCommand::RemoveDataSourceCommand() : DataSourceCommand(CommandNames::kRemoveDataSource, 23) {}

TString RemoveDataSourceCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kDataSource, CommandParameters::kProject});
}

void RemoveDataSourceCommand::Execute() {
    LogProgress(u"Remove the data source: " + DescribeDataSource());
    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    client->RemoveDataSource(client->GetDataSourceUri(GetDataSourceName(), GetProjectName()));
    ReportResult(FormatCommandMessage(43, {GetDataSourceName(), GetProjectName()}));
}

} // namespace DataSync
