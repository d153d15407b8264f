#include "datasync/cli/SetDataSourceConnectionFilePathCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/ConsoleOutput.h"
#include "datasync/cli/IgnoreCase.h"
#include "datasync/client/DataSyncClient.h"

namespace DataSync {

SetDataSourceConnectionFilePathCommand::SetDataSourceConnectionFilePathCommand()
    : DataSourceCommand(CommandNames::kSetDataSourceConnectionFilePath, 25) {}

TString SetDataSourceConnectionFilePathCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kDataSource, CommandParameters::kProject,
                       CommandParameters::kConnectionFilePath});
}

bool SetDataSourceConnectionFilePathCommand::TrySetParameter(const TString& name, const TString& value) {
    if (DataSourceCommand::TrySetParameter(name, value))
        return true;
    if (EqualsIgnoreCase(name, CommandParameters::kConnectionFilePath)) {
        m_connectionFilePath = std::filesystem::path(value.toUtf8());
        return true;
    }
    return false;
}

void SetDataSourceConnectionFilePathCommand::Execute() {
    LogProgress(u"Setting the connection file path of data source: " + DescribeDataSource());
    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    const TString uri = client->GetDataSourceUri(GetDataSourceName(), GetProjectName());
    client->SetDataSourceConnectionFilePath(uri, m_connectionFilePath);
    const TString text = FormatCommandMessage(45, {GetDataSourceName(), GetProjectName()});
    LogProgress(text);
    // This result alone has no line end.
    WriteToConsole(text);
}

} // namespace DataSync
