#pragma once
// "showConfiguration": prints the configuration file's text, the proxy password masked.

#include "datasync/cli/DataSyncCommand.h"

namespace DataSync {

class ShowConfigurationCommand : public DataSyncCommand {
public:
    ShowConfigurationCommand();

    // Loads the configuration (creating the default file when there is none) and writes its text.
    void Execute() override;
};

} // namespace DataSync
