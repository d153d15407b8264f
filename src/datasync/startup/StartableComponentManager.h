#pragma once
// Starts a list of components in order, undoes a partial start, and stops them in reverse order.
// The components are not owned; their owners keep them alive at least as long as the manager.

#include "datasync/startup/IStartable.h"

#include <atomic>
#include <vector>

namespace DataSync {

// Stops one component; false (after a severity-3 log line) when its stop failed. Never throws.
bool StopComponentSafely(IStartable& component) noexcept;

class StartableComponentManager : public IStartable {
public:
    StartableComponentManager();
    explicit StartableComponentManager(IStartable* component);
    // Stops the components if started; never frees them.
    ~StartableComponentManager() override;
    StartableComponentManager(const StartableComponentManager&) = delete;
    StartableComponentManager& operator=(const StartableComponentManager&) = delete;

    void Add(IStartable* component);

    // Starting a started manager raises category 2, client message 0. A component's failure stops
    // the components already started, most recent first, and passes the same exception on.
    void Start() override;
    void Stop() override;

    bool IsStarted() const { return m_started.load(); }

private:
    std::vector<IStartable*> m_components;
    std::atomic<bool> m_started{false};
};

} // namespace DataSync
