#pragma once
// A failure to find the own program file or to start another program. Built directly, not through the
// exception factory, so it is not logged when raised.

#include "datasync/common/DataSyncException.h"

namespace DataSync {

class ProcessException : public DataSyncException {
public:
    explicit ProcessException(TString message) : DataSyncException(0, std::move(message)) {}
};

} // namespace DataSync
