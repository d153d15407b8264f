/*
 * Keeps the observers and passes messages on to them. Notify works on a copy of the list, so an
 * observer added during a call receives only later messages.
 */
#include "platform/zyncore/Observable.h"

#include <algorithm>

Observable::~Observable() = default;

void Observable::AddObserver(RefCntPtr<IObserver> observer) {
    if (!observer)
        return;
    // Held also during the search, so two threads cannot add the same observer twice.
    std::lock_guard lock(m_mutex);
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(std::move(observer));
}

void Observable::Notify(const ObservableMessage& message) const {
    std::vector<RefCntPtr<IObserver>> observers;
    {
        std::lock_guard lock(m_mutex);
        observers = m_observers;
    }
    for (const RefCntPtr<IObserver>& observer : observers)
        observer->OnNotify(message);
}
