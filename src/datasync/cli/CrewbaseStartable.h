#pragma once
// Brings up the platform's processing environment for the sync client on the thread that starts it,
// and takes it down again: the Qt application's names, the platform's static repository, the thread's
// contexts and cancel event, the registration of every connector and the data-source authenticator.

#include "datasync/startup/IStartable.h"

namespace DataSync {

class CrewbaseStartable : public IStartable {
public:
    CrewbaseStartable() = default;
    CrewbaseStartable(const CrewbaseStartable&) = delete;
    CrewbaseStartable& operator=(const CrewbaseStartable&) = delete;
    ~CrewbaseStartable() override = default;

    // Without a Qt core application object raises category 12, client message 142; a platform
    // failure raises category 12, message 78.
    void Start() override;
    // A platform failure raises category 12, message 107.
    void Stop() override;
    // staticRepositoryInitialized: the caller already initialised the static repository, so neither
    // Initialize nor Deinitialize touches it.
    virtual void Initialize(bool staticRepositoryInitialized);
    virtual void Deinitialize();
    virtual void OnInitialized() {}
    virtual void OnStopping() {}

private:
    bool m_staticRepositoryInitialized = false;
};

} // namespace DataSync
