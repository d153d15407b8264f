#include "datasync/cli/InstallationCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/DataSyncNotificationHandler.h"
#include "datasync/client/ClientRegistrationHandler.h"
#include "datasync/client/DataSyncClient.h"
#include "datasync/client/DataSyncConfiguration.h"
#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/DataSyncProxy.h"
#include "datasync/client/InstallationHandler.h"
#include "datasync/client/SecureStorage.h"

namespace DataSync {
namespace {

// Members go in reverse order: the handler before the client, which takes the processing
// environment down.
struct InstallationEnvironment {
    std::shared_ptr<DataSyncClient> client;
    std::shared_ptr<InstallationHandler> handler;
};

} // namespace

InstallationCommand::InstallationCommand(TString name, int descriptionMessageId, TString progressBeginning,
                                         Operation operation, int resultMessageId)
    : DataSyncCommand(std::move(name), descriptionMessageId),
      m_progressLine(std::move(progressBeginning) + TString(kProductDisplayName) + u"."),
      m_operation(std::move(operation)), m_resultMessageId(resultMessageId) {}

std::shared_ptr<IInstallationHandler> InstallationCommand::CreateInstallationHandler() const {
    // The client brings up the processing environment; the handler signs out with the same
    // configuration's service and credential storage.
    auto environment = std::make_shared<InstallationEnvironment>();
    environment->client = CreateDataSyncClient();
    const std::shared_ptr<ServiceConnectionSettings> settings =
        DataSyncConfiguration::LoadOrCreate()->GetServiceConnectionSettings();
    auto registration = std::make_shared<ClientRegistrationHandler>(
        std::make_shared<DataSyncProxy>(settings, std::make_shared<DataSyncNotificationManager>(
                                                      std::make_shared<DataSyncNotificationHandler>())),
        std::make_shared<SecureStorage>(settings->GetServiceUrl()));
    environment->handler = std::make_shared<InstallationHandler>(std::move(registration));
    return std::shared_ptr<IInstallationHandler>(environment, environment->handler.get());
}

void InstallationCommand::Execute() {
    LogProgress(m_progressLine);
    const std::shared_ptr<IInstallationHandler> handler = CreateInstallationHandler();
    m_operation(*handler);
    ReportResult(FormatCommandMessage(m_resultMessageId));
}

} // namespace DataSync
