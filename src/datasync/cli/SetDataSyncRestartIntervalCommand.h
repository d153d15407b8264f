#pragma once
// "setDataSyncRestartInterval": sets how often the long-running client restarts itself.

#include "datasync/cli/DataSyncCommand.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace DataSync {

class SetDataSyncRestartIntervalCommand : public DataSyncCommand {
public:
    SetDataSyncRestartIntervalCommand();

    TString GetHelp() const override;
    // The configuration refuses an interval under an hour, so without "--restartInterval" this fails.
    void Execute() override;
    // "--restartInterval" in seconds; a value that is not a number gives 0.
    bool TrySetParameter(const TString& name, const TString& value) override;

private:
    boost::posix_time::time_duration m_restartInterval{0, 0, 0};
};

} // namespace DataSync
