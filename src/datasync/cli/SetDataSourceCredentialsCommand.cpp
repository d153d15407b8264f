/*
 * Collects a user name and password from the command line and hands them to the sync client for
 * one data source. Parameters fill a login record that exists from construction on, validation
 * checks it, and execution looks up the data source's URI and gives the record away. Parsing and
 * validation therefore come before execution, which can run once per command object.
 */
#include "datasync/cli/SetDataSourceCredentialsCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/LoginParameters.h"
#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/DataSyncClient.h"

namespace DataSync {

SetDataSourceCredentialsCommand::SetDataSourceCredentialsCommand()
    : DataSourceCommand(CommandNames::kSetDataSourceCredentials, 24),
      m_loginInformation(MakeEmptyClientLoginInformation()) {}

// Defined here because unique_ptr can delete the login record only where its class is complete;
// the header merely declares it.
SetDataSourceCredentialsCommand::~SetDataSourceCredentialsCommand() = default;

TString SetDataSourceCredentialsCommand::GetHelp() const {
    return FormatHelp(
        {CommandParameters::kDataSource, CommandParameters::kUser, CommandParameters::kPassword});
}

bool SetDataSourceCredentialsCommand::TrySetParameter(const TString& name, const TString& value) {
    if (DataSourceCommand::TrySetParameter(name, value))
        return true;
    return TrySetLoginParameter(*m_loginInformation, name, value);
}

void SetDataSourceCredentialsCommand::Validate() {
    DataSourceCommand::Validate();
    m_loginInformation->Validate();
}

void SetDataSourceCredentialsCommand::Execute() {
    LogProgress(u"Setting the credentials of data source: " + DescribeDataSource());
    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    const TString uri = client->GetDataSourceUri(GetDataSourceName(), GetProjectName());
    // The move leaves the member pointer null, so GetLoginInformation must not be called from here
    // on.
    client->SetDataSourceCredentials(uri, std::move(m_loginInformation));
    ReportResult(FormatCommandMessage(44, {GetDataSourceName(), GetProjectName()}));
}

} // namespace DataSync
