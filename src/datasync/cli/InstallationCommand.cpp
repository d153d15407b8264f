#include "datasync/cli/InstallationCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/client/DataSyncClient.h"

namespace DataSync {

InstallationCommand::InstallationCommand(TString name, int descriptionMessageId, TString progressBeginning,
                                         Operation operation, int resultMessageId)
    : DataSyncCommand(std::move(name), descriptionMessageId),
      m_progressLine(std::move(progressBeginning) + TString(kProductDisplayName) + u"."),
      m_operation(std::move(operation)), m_resultMessageId(resultMessageId) {}

std::shared_ptr<IInstallationHandler> InstallationCommand::CreateInstallationHandler() const {
    return CreateDataSyncClient();
}

void InstallationCommand::Execute() {
    LogProgress(m_progressLine);
    const std::shared_ptr<IInstallationHandler> handler = CreateInstallationHandler();
    m_operation(*handler);
    ReportResult(FormatCommandMessage(m_resultMessageId));
}

} // namespace DataSync
