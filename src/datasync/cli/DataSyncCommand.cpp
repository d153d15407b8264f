/*
 * Gives the client commands their default help, catalogue description, empty Init and Validate
 * steps, client construction and progress output; a subclass overrides what it needs, as
 * DataSourceCommand does with Validate.
 */
#include "datasync/cli/DataSyncCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/ConsoleOutput.h"
#include "datasync/cli/DataSyncClientStartable.h"
#include "datasync/cli/DataSyncNotificationHandler.h"
#include "datasync/cli/MakeDataSyncClient.h"
#include "datasync/client/DataSyncClient.h"
#include "datasync/client/DataSyncConfiguration.h"
#include "datasync/common/DataSyncException.h"
#include "datasync/startup/Logger.h"

namespace DataSync {

DataSyncCommand::DataSyncCommand(TString name, int descriptionMessageId)
    : Command(std::move(name)), m_descriptionMessageId(descriptionMessageId) {}

TString DataSyncCommand::GetHelp() const {
    return FormatHelp({});
}

TString DataSyncCommand::GetDescription() const {
    return FormatCommandMessage(m_descriptionMessageId);
}

void DataSyncCommand::Init() {}

void DataSyncCommand::Validate() {}

std::shared_ptr<DataSyncClient> DataSyncCommand::CreateDataSyncClient() const {
    std::shared_ptr<DataSyncConfiguration> configuration = DataSyncConfiguration::LoadOrCreate();
    auto handler = std::make_shared<DataSyncNotificationHandler>();
    // This creates a QCoreApplication, of which Qt allows one at a time, so a second client must
    // wait until the first one's startable is gone.
    auto startable = std::make_shared<DataSyncClientStartable>();
    // All three pointers are moved, so the startable's lifetime is no longer tied to this
    // function.
    return MakeDataSyncClient(std::move(configuration), std::move(handler), std::move(startable));
}

void DataSyncCommand::LogProgress(const TString& text) {
    LogInfoMessage(text);
}

void DataSyncCommand::ReportResult(const TString& text) {
    LogInfoMessage(text);
    WriteLineToConsole(text);
}

} // namespace DataSync
