/*
 * Runs a list of components as one unit with a single started flag. Start walks the list forwards
 * and remembers what it has started, so that a failure can be rolled back; Stop walks it
 * backwards. Both the rollback and Stop go through StopComponentSafely, so one component's failing
 * stop does not keep the others running.
 */
#include "datasync/startup/StartableComponentManager.h"

#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/zyncore/Log.h"

#include <exception>

namespace DataSync {

bool StopComponentSafely(IStartable& component) noexcept {
    const TString prefix = u"Failed to stop the component due to the following error: ";
    try {
        component.Stop();
        return true;
    } catch (const DataSyncException& e) {
        LogMessage(3, prefix + e.GetText());
    } catch (const std::exception& e) {
        LogMessage(3, prefix + TString::fromLocal8Bit(e.what()));
    } catch (...) {
        LogMessage(3, u"Failed to stop the component.");
    }
    return false;
}

StartableComponentManager::StartableComponentManager() = default;

StartableComponentManager::StartableComponentManager(IStartable* component) {
    Add(component);
}

StartableComponentManager::~StartableComponentManager() {
    // Does nothing if Stop has already run, as the flag is then false.
    Stop();
}

// The pointer must not be null, since Start and Stop use it unchecked. Add components before
// Start: a later one is not started, yet Stop would still reach it.
void StartableComponentManager::Add(IStartable* component) {
    m_components.push_back(component);
}

void StartableComponentManager::Start() {
    if (m_started.load())
        throw DataSyncExceptionFactory::Instance().CreateException(2, 0);

    std::vector<IStartable*> started;
    // Reserved up front so that push_back cannot fail for lack of memory after a component has
    // started, which would leave that one out of the rollback.
    started.reserve(m_components.size());
    const auto undo = [&started] {
        for (auto it = started.rbegin(); it != started.rend(); ++it)
            StopComponentSafely(**it);
    };
    for (IStartable* component : m_components) {
        try {
            component->Start();
        } catch (const DataSyncException& e) {
            LogMessage(4, u"Failed to start the component due to the following error: " + e.GetText());
            undo();
            throw;
        } catch (...) {
            // Any other failure undoes the partial start too, so no component is left running unowned.
            undo();
            throw;
        }
        // Recorded only after its start returned, so a component whose own start fails is not
        // stopped and must clean up after itself.
        started.push_back(component);
    }
    // Set at the very end: after a failed start the manager counts as stopped and may be started
    // again.
    m_started.store(true);
}

void StartableComponentManager::Stop() {
    if (!m_started.load())
        return;
    for (auto it = m_components.rbegin(); it != m_components.rend(); ++it)
        StopComponentSafely(**it);
    m_started.store(false);
}

} // namespace DataSync
