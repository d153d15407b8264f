#include "platform/zyncore/LogCommandObserver.h"

#include "platform/zyncore/Log.h"

RefCntPtr<LogCommandObserver> LogCommandObserver::GetSingleton() {
    // One reference is held for the life of the process, so the instance outlives every context.
    static LogCommandObserver* const instance = [] {
        auto* observer = new LogCommandObserver();
        observer->AddReference();
        return observer;
    }();
    return RefCntPtr<LogCommandObserver>(instance);
}

void LogCommandObserver::OnNotify(const ObservableMessage& message) {
    if (const auto* command = dynamic_cast<const CommandMsg*>(&message))
        LogMessage(1, u"Command: " + command->command);
}
