/*
 * Writes a new restart interval into the client's configuration. Parsing turns the parameter into
 * a duration without checking its range; execution loads the configuration, sets the duration and
 * saves.
 */
#include "datasync/cli/SetDataSyncRestartIntervalCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/IgnoreCase.h"
#include "datasync/client/DataSyncConfiguration.h"

namespace DataSync {

SetDataSyncRestartIntervalCommand::SetDataSyncRestartIntervalCommand()
    : DataSyncCommand(CommandNames::kSetDataSyncRestartInterval, 26) {}

TString SetDataSyncRestartIntervalCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kRestartInterval});
}

bool SetDataSyncRestartIntervalCommand::TrySetParameter(const TString& name, const TString& value) {
    if (DataSyncCommand::TrySetParameter(name, value))
        return true;
    if (EqualsIgnoreCase(name, CommandParameters::kRestartInterval)) {
        // Whole seconds: "7200" becomes two hours, which the configuration accepts, while "1800"
        // is taken here and refused only in Execute.
        m_restartInterval = boost::posix_time::seconds(value.toLongLong());
        return true;
    }
    return false;
}

void SetDataSyncRestartIntervalCommand::Execute() {
    LogProgress(u"Setting the restart interval of the " + TString(kProductDisplayName) + u".");
    const auto configuration = DataSyncConfiguration::LoadOrCreate();
    configuration->SetDataSyncRestartInterval(m_restartInterval);
    // Reached only when the setter has accepted the interval, so a refused one is never saved.
    configuration->Save();
    ReportResult(FormatCommandMessage(46));
}

} // namespace DataSync
