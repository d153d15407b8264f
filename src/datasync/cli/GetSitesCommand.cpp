#include "datasync/cli/GetSitesCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/ConsoleOutput.h"
#include "datasync/cli/LoginParameters.h"
#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/DataSyncClient.h"
#include "datasync/client/SiteCollection.h"

namespace DataSync {

GetSitesCommand::GetSitesCommand()
    : DataSyncCommand(CommandNames::kGetSites, 15), m_loginInformation(MakeEmptyClientLoginInformation()) {}

GetSitesCommand::~GetSitesCommand() = default;

TString GetSitesCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kUser, CommandParameters::kPassword});
}

bool GetSitesCommand::TrySetParameter(const TString& name, const TString& value) {
    if (DataSyncCommand::TrySetParameter(name, value))
        return true;
    return TrySetLoginParameter(*m_loginInformation, name, value);
}

void GetSitesCommand::Validate() {
    m_loginInformation->Validate();
}

void GetSitesCommand::Execute() {
    LogProgress(u"Retrieving the sites.");
    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    const std::shared_ptr<SiteCollection> sites = client->GetSites(std::move(m_loginInformation));
    ReportResult(FormatCommandMessage(36));
    WriteLineToConsole(sites->ToText());
}

} // namespace DataSync
