#pragma once
// The sync client as the command-line front end sees it: started and stopped as one unit (which
// starts its background services), and able to report an error of the signed-in client.

#include "datasync/startup/IStartable.h"

namespace DataSync {

class ErrorInformation;

class IDataSyncClient : public IStartable {
public:
    virtual void ReportError(const ErrorInformation& error) = 0;
};

} // namespace DataSync
