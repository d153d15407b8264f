#pragma once
// The start-up component that prepares the platform's application configuration: build type,
// edition, support folder, proxy use, application options and the user repository folder.

#include "datasync/startup/IStartable.h"

namespace DataSync {

class AppConfigStartable : public IStartable {
public:
    // Errors of the application options end it with a platform exception.
    void Start() override;
    void Stop() override;
};

} // namespace DataSync
