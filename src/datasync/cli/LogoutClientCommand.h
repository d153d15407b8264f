#pragma once
// "logout": signs the client out of the service; "--force" signs it out even when the service refuses.

#include "datasync/cli/DataSyncCommand.h"

namespace DataSync {

class LogoutClientCommand : public DataSyncCommand {
public:
    LogoutClientCommand();

    TString GetHelp() const override;
    void Execute() override;
    // "--force" sets the flag whatever its value, also without one.
    bool TrySetParameter(const TString& name, const TString& value) override;

    bool IsForced() const { return m_force; }

private:
    bool m_force = false;
};

} // namespace DataSync
