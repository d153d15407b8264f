#include "datasync/cli/RefreshDataSourceCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/IgnoreCase.h"
#include "datasync/client/DataSyncClient.h"

namespace DataSync {

RefreshDataSourceCommand::RefreshDataSourceCommand()
    : DataSourceCommand(CommandNames::kRefreshDataSource, 22) {}

TString RefreshDataSourceCommand::GetHelp() const {
    return FormatHelp(
        {CommandParameters::kDataSource, CommandParameters::kProject, CommandParameters::kFull});
}

bool RefreshDataSourceCommand::TrySetParameter(const TString& name, const TString& value) {
    if (DataSourceCommand::TrySetParameter(name, value))
        return true;
    if (EqualsIgnoreCase(name, CommandParameters::kFull)) {
        m_incremental = false;
        return true;
    }
    return false;
}

void RefreshDataSourceCommand::Execute() {
    LogProgress(u"Executing the refresh command of data source: " + DescribeDataSource());
    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    const TString uri = client->GetDataSourceUri(GetDataSourceName(), GetProjectName());
    const std::int64_t rows = client->RefreshDataSource(uri, m_incremental ? 1 : 0);
    ReportResult(FormatCommandMessage(42, {GetDataSourceName(), GetProjectName(), TString::number(rows)}));
}

} // namespace DataSync
