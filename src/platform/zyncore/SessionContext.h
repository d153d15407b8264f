#pragma once
// The state of one session of the data layer, reached from the calling thread's context: the observers
// of the session's events, its preferences, its protocol pool and its identifier.

#include "platform/zyncore/IProtocolPool.h"
#include "platform/zyncore/Observable.h"
#include "platform/zyncore/Preferences.h"
#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntPtr.h"

#include <mutex>

class SessionContext : public RefCntObject {
public:
    // A session context without server sessions, with a new identifier unique in the process.
    SessionContext();
    ~SessionContext() override;

    // Whether the calling thread's context holds a session context.
    static bool HasSessionContext();
    // The calling thread's session context; none is a logic exception.
    static const SessionContext& Get();
    static SessionContext& GetMutable();

    Observable& GetObservable() const { return *m_observable; }

    void SetPreferences(RefCntPtr<Preferences> preferences);
    RefCntPtr<Preferences> GetPreferences() const;
    void SetProtocolPool(RefCntPtr<IProtocolPool> pool);
    // Null when none was set.
    RefCntPtr<IProtocolPool> GetProtocolPool() const;

    const TString& GetSessionId() const { return m_sessionId; }

private:
    const RefCntPtr<Observable> m_observable;
    const TString m_sessionId;
    mutable std::mutex m_mutex;
    RefCntPtr<Preferences> m_preferences;
    RefCntPtr<IProtocolPool> m_protocolPool;
};
