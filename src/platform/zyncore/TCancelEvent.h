#pragma once
// The cancel signal of one thread's work: a manual-reset event that another thread signals and the
// work checks (CancelMgr). Reference-counted, so the signalling side can keep it past the thread.

#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/TEvent.h"

class TCancelEvent : public RefCntObject {
public:
    void Signal() { m_event.Signal(); }
    void Reset() { m_event.Reset(); }
    bool IsSignalled() const { return m_event.IsSignalled(); }
    TEvent& GetEvent() { return m_event; }

private:
    TEvent m_event{false, false};
};
