#include "datasync/cli/GetDataSourceWebUrlCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"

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
    ThrowClientNotAvailable();
}

} // namespace DataSync
