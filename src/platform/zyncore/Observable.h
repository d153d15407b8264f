#pragma once
// A list of observers that every posted message reaches, in the order they were added. Safe for
// several threads: Notify calls the observers outside the lock, so an observer may post again.

#include "platform/zyncore/IObserver.h"
#include "platform/zynsys/RefCntPtr.h"

#include <mutex>
#include <vector>

class Observable : public RefCntObject {
public:
    Observable() = default;
    ~Observable() override;

    // Adding an observer already present does nothing.
    void AddObserver(RefCntPtr<IObserver> observer);
    // An observer's exception reaches the caller; the observers after it are not called.
    void Notify(const ObservableMessage& message) const;

private:
    mutable std::mutex m_mutex;
    std::vector<RefCntPtr<IObserver>> m_observers;
};
