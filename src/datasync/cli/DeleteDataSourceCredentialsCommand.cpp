#include "datasync/cli/DeleteDataSourceCredentialsCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"

namespace DataSync {

DeleteDataSourceCredentialsCommand::DeleteDataSourceCredentialsCommand()
    : DataSourceCommand(CommandNames::kDeleteDataSourceCredentials, 10) {}

TString DeleteDataSourceCredentialsCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kDataSource, CommandParameters::kProject});
}

void DeleteDataSourceCredentialsCommand::Execute() {
    LogProgress(u"Deleting the credentials of data source: " + DescribeDataSource());
    ThrowClientNotAvailable();
}

} // namespace DataSync
