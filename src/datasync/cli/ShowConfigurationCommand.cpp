/*
 * Prints the masked JSON that the loaded configuration renders of itself, straight to the console
 * with no progress or result message.
 */
#include "datasync/cli/ShowConfigurationCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/cli/ConsoleOutput.h"
#include "datasync/client/DataSyncConfiguration.h"

namespace DataSync {

ShowConfigurationCommand::ShowConfigurationCommand()
    : DataSyncCommand(CommandNames::kShowConfiguration, 28) {}

void ShowConfigurationCommand::Execute() {
    WriteToConsole(DataSyncConfiguration::LoadOrCreate()->ToMaskedJson());
}

} // namespace DataSync
