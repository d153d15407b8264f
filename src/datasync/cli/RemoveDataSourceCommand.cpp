#include "datasync/cli/RemoveDataSourceCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"

namespace DataSync {

RemoveDataSourceCommand::RemoveDataSourceCommand() : DataSourceCommand(CommandNames::kRemoveDataSource, 23) {}

TString RemoveDataSourceCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kDataSource, CommandParameters::kProject});
}

void RemoveDataSourceCommand::Execute() {
    LogProgress(u"Remove the data source: " + DescribeDataSource());
    ThrowClientNotAvailable();
}

} // namespace DataSync
