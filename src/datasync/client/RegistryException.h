#pragma once
// A failed registry call; its text is the system's text for the cause. Built directly, not through
// the exception factory, so it is not logged when raised.

#include "datasync/common/DataSyncException.h"

namespace DataSync {

class RegistryException : public DataSyncException {
public:
    explicit RegistryException(TString message) : DataSyncException(0, std::move(message)) {}
};

} // namespace DataSync
