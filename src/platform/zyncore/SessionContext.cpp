/*
 * Gives code on any thread access to the session installed in that thread's context. The static
 * getters go through ThreadContext and throw a logic exception when no session is there, so
 * callers that may run without one ask HasSessionContext first. The observable and the identifier
 * are fixed at construction and read without a lock; preferences and protocol pool can be replaced
 * at any time and are guarded by m_mutex.
 */
#include "platform/zyncore/SessionContext.h"

#include "platform/zyncore/ThreadContext.h"
#include "platform/zyncore/VeltaraException.h"

#include <atomic>
#include <unistd.h>

namespace {

TString NewSessionId() {
    static std::atomic<unsigned long long> s_next{1};
    // The atomic step gives each caller its own number, also when threads race: the first session
    // of process 4711 is "4711-1", the next "4711-2".
    return TString::Format(u"%d-%llu", static_cast<int>(getpid()), s_next.fetch_add(1));
}

} // namespace

SessionContext::SessionContext() : m_observable(MakeRefCnt<Observable>()), m_sessionId(NewSessionId()) {}

SessionContext::~SessionContext() = default;

bool SessionContext::HasSessionContext() {
    return ThreadContext::HasThreadContext() && ThreadContext::Get().GetSessionContext();
}

const SessionContext& SessionContext::Get() {
    return GetMutable();
}

SessionContext& SessionContext::GetMutable() {
    if (!HasSessionContext())
        ThrowLogicException(u"SessionContext.cpp", __LINE__, u"SessionContext::HasSessionContext()");
    // The thread context keeps the session context alive while it is installed.
    return *ThreadContext::Get().GetSessionContext();
}

void SessionContext::SetPreferences(RefCntPtr<Preferences> preferences) {
    std::lock_guard lock(m_mutex);
    m_preferences = std::move(preferences);
}

RefCntPtr<Preferences> SessionContext::GetPreferences() const {
    std::lock_guard lock(m_mutex);
    // The copy is made under the lock, so the caller's reference stays valid when another thread
    // sets new preferences.
    return m_preferences;
}

void SessionContext::SetProtocolPool(RefCntPtr<IProtocolPool> pool) {
    std::lock_guard lock(m_mutex);
    m_protocolPool = std::move(pool);
}

RefCntPtr<IProtocolPool> SessionContext::GetProtocolPool() const {
    std::lock_guard lock(m_mutex);
    return m_protocolPool;
}
