#include "datasync/cli/LogoutClientCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/IgnoreCase.h"
#include "datasync/client/DataSyncClient.h"

namespace DataSync {

LogoutClientCommand::LogoutClientCommand() : DataSyncCommand(CommandNames::kLogout, 19) {}

TString LogoutClientCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kForce});
}

bool LogoutClientCommand::TrySetParameter(const TString& name, const TString& value) {
    if (DataSyncCommand::TrySetParameter(name, value))
        return true;
    if (EqualsIgnoreCase(name, CommandParameters::kForce)) {
        m_force = true;
        return true;
    }
    return false;
}

void LogoutClientCommand::Execute() {
    LogProgress(u"Attempting to logout the client from the " + TString(kProductDisplayName) + u".");
    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    if (m_force)
        client->ForceLogoutClient();
    else
        client->LogoutClient();
    ReportResult(FormatCommandMessage(39));
}

} // namespace DataSync
