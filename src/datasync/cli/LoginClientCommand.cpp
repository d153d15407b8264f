#include "datasync/cli/LoginClientCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/IgnoreCase.h"
#include "datasync/cli/LoginParameters.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/DataSyncClient.h"

namespace DataSync {

LoginClientCommand::LoginClientCommand()
    : DataSyncCommand(CommandNames::kLogin, 18), m_clientSettings(std::make_shared<ClientSettings>()) {}

LoginClientCommand::~LoginClientCommand() = default;

TString LoginClientCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kClient, CommandParameters::kSite, CommandParameters::kUser,
                       CommandParameters::kPassword});
}

bool LoginClientCommand::TrySetParameter(const TString& name, const TString& value) {
    if (DataSyncCommand::TrySetParameter(name, value))
        return true;
    if (EqualsIgnoreCase(name, CommandParameters::kClient)) {
        m_clientSettings->SetClientName(value);
        return true;
    }
    if (EqualsIgnoreCase(name, CommandParameters::kSite)) {
        m_clientSettings->SetSiteUri(value);
        return true;
    }
    return TrySetLoginParameter(m_clientSettings->GetLoginInformation(), name, value);
}

void LoginClientCommand::Validate() {
    m_clientSettings->Validate();
}

void LoginClientCommand::Execute() {
    LogProgress(u"Attempting to login client: " + m_clientSettings->GetClientName() +
                u" to the Data Sync Service.");
    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    client->LoginClient(*m_clientSettings);
    ReportResult(FormatCommandMessage(38, {m_clientSettings->GetClientName()}));
}

} // namespace DataSync
