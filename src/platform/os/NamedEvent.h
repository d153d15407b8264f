#pragma once
// An automatic-reset event shared by the processes of one user under a name: a POSIX named semaphore
// (0600) whose name is hashed from the user id and the event name, so other users never reach it.
// Its creators hold a shared lock on a file beside it as the mark that the event is open; each creator
// also has a private eventfd through which it wakes its own waiter without touching the shared event.

#include "platform/zyncore/TString.h"

#include <filesystem>
#include <memory>
#include <semaphore.h>
#include <string>

namespace os {

class NamedEvent {
public:
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;
    ~NamedEvent();

    const std::string& GetSystemName() const { return m_systemName; }

private:
    friend std::shared_ptr<NamedEvent> CreateNamedEvent(const TString& name);
    friend std::shared_ptr<NamedEvent> OpenNamedEvent(const TString& name);
    friend bool SetNamedEvent(NamedEvent& event);
    friend int WaitNamedEvent(NamedEvent& event);
    friend bool WakeOwnWaiter(NamedEvent& event);
    NamedEvent() = default;

    std::string m_systemName;
    sem_t* m_semaphore = SEM_FAILED;
    int m_lockFd = -1;
    int m_wakeFd = -1;
};

// "/zyn-" followed by 32 hex digits of SHA-256 over the effective user id and the name.
std::string NamedEventSystemName(const TString& name);
// The lock file beside the event: $XDG_RUNTIME_DIR/zyn-<hash>.lock, else the same in /dev/shm.
std::filesystem::path NamedEventLockPath(const TString& name);

// Creates the event, or joins it when another process of the user has it; initially not signalled.
// The first holder clears a signal left over from holders that are gone. Null on failure, with the
// cause as the last error (errno).
std::shared_ptr<NamedEvent> CreateNamedEvent(const TString& name);

// Opens the event only while some process holds it created; null otherwise, the last error then
// kErrorFileNotFound-like ENOENT (no such event) or the cause.
std::shared_ptr<NamedEvent> OpenNamedEvent(const TString& name);

// Signals the event unless it is signalled already, so one signal releases one wait. False on failure,
// with the last error.
bool SetNamedEvent(NamedEvent& event);

constexpr int kNamedEventSignalled = 0;
constexpr int kNamedEventWoken = 1;
constexpr int kNamedEventFailed = -1;

// Waits without a time limit on an event this process created: kNamedEventSignalled when the shared
// event was signalled (the signal is consumed), kNamedEventWoken after WakeOwnWaiter, kNamedEventFailed
// with the last error.
int WaitNamedEvent(NamedEvent& event);

// Ends a wait of this process on its own event at once; the shared event is left alone.
bool WakeOwnWaiter(NamedEvent& event);

} // namespace os
