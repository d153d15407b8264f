#pragma once
// "asService": the long-running mode, which keeps the sync client's services running until Q is
// pressed or the time-out passes.

#include "datasync/cli/DataSyncCommand.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace DataSync {

class ServiceCommand : public DataSyncCommand {
public:
    ServiceCommand();

    TString GetHelp() const override;
    // A negative time-out raises command message 157; zero and the unset time-out pass.
    void Validate() override;
    void Execute() override;
    // "--timeout" in seconds; a value that is not a number gives 0.
    bool TrySetParameter(const TString& name, const TString& value) override;

    const boost::posix_time::time_duration& GetTimeout() const { return m_timeout; }

private:
    boost::posix_time::time_duration m_timeout{boost::posix_time::pos_infin};
};

} // namespace DataSync
