/*
 * Finds the data source's URI by name and project, has the client delete the credentials stored
 * for it and reports the result.
 */
#include "datasync/cli/DeleteDataSourceCredentialsCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/client/DataSyncClient.h"

namespace DataSync {

DeleteDataSourceCredentialsCommand::DeleteDataSourceCredentialsCommand()
    : DataSourceCommand(CommandNames::kDeleteDataSourceCredentials, 10) {}

TString DeleteDataSourceCredentialsCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kDataSource, CommandParameters::kProject});
}

void DeleteDataSourceCredentialsCommand::Execute() {
    LogProgress(u"Deleting the credentials of data source: " + DescribeDataSource());
    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    // The client deletes by URI, so the name and project are resolved first; an exception from
    // either call skips the result line below.
    client->DeleteDataSourceCredentials(client->GetDataSourceUri(GetDataSourceName(), GetProjectName()));
    ReportResult(FormatCommandMessage(31, {GetDataSourceName(), GetProjectName()}));
}

} // namespace DataSync
