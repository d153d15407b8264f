#pragma once
// "setServiceConnection": changes the settings of the connection to the service; every setting not
// given on the command line keeps its value.

#include "datasync/cli/DataSyncCommand.h"

#include <memory>

namespace DataSync {

class ServiceConnectionSettings;

class SetServiceConnectionCommand : public DataSyncCommand {
public:
    SetServiceConnectionCommand();
    ~SetServiceConnectionCommand() override;

    TString GetHelp() const override;
    // Loads the configuration and keeps its current service connection settings.
    void Init() override;
    // Saves the kept settings into the configuration file.
    void Execute() override;
    bool TrySetParameter(const TString& name, const TString& value) override;

private:
    std::shared_ptr<ServiceConnectionSettings> m_settings;
};

} // namespace DataSync
