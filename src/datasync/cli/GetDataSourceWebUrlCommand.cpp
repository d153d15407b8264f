#include "datasync/cli/GetDataSourceWebUrlCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/client/DataSyncClient.h"

namespace DataSync {

GetDataSourceWebUrlCommand::GetDataSourceWebUrlCommand()
    : DataSourceCommand(CommandNames::kGetDataSourceWebUrl, 13) {}

TString GetDataSourceWebUrlCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kDataSource, CommandParameters::kProject});
}

void GetDataSourceWebUrlCommand::Validate() {}

void GetDataSourceWebUrlCommand::Execute() {
    if (GetDataSourceName().empty())
        LogProgress(u"Retrieving the trusted ticket url for data sources.");
    else
        LogProgress(u"Retrieving the trusted ticket url for data source: " + DescribeDataSource());
    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    // Brings the client's knowledge of the data sources up to date.
    client->GetDataSources();
    const TString url =
        GetDataSourceName().empty()
            ? client->GetDataSourcesWebUrl()
            : client->GetDataSourceWebUrl(client->GetDataSourceUri(GetDataSourceName(), GetProjectName()));
    ReportResult(FormatCommandMessage(34, {url}));
}

} // namespace DataSync
