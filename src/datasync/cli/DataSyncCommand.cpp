#include "datasync/cli/DataSyncCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/ConsoleOutput.h"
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

void DataSyncCommand::ThrowClientNotAvailable() const {
    const TString text = u"The command: " + GetName() +
                         u" needs the sync client, which is not available in this version of the program.";
    LogErrorMessage(text);
    throw DataSyncException(0, text);
}

void DataSyncCommand::LogProgress(const TString& text) {
    LogInfoMessage(text);
}

void DataSyncCommand::ReportResult(const TString& text) {
    LogInfoMessage(text);
    WriteLineToConsole(text);
}

} // namespace DataSync
