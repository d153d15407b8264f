#pragma once
// The calling thread's context: the process and session contexts its work runs with. Installation is
// counted per thread: each Set stacks a context over the one before and each CleanupThread takes the
// latest off again, so nested set-ups on one thread (a client inside a test, say) leave the outer one
// intact. The contexts are reference-counted; worker threads may share them.

#include "platform/zyncore/ProcessContext.h"
#include "platform/zyncore/SessionContext.h"
#include "platform/zynsys/RefCntPtr.h"

#include <cstddef>
#include <mutex>

class ThreadContext : public RefCntObject {
public:
    ThreadContext();
    ~ThreadContext() override;

    // Installs the context for the calling thread, over any installed before; null is ignored.
    static void Set(RefCntPtr<ThreadContext> context);
    static bool HasThreadContext();
    // The context the latest Set installed on this thread; none is a logic exception. The reference
    // stays valid while the context is installed.
    static const ThreadContext& Get();
    static ThreadContext& GetMutable();
    // Removes the latest context of this thread and releases its reference; nothing when none.
    static void CleanupThread();
    // How many contexts are stacked on the calling thread.
    static std::size_t GetInstallCount();

    void SetProcessContext(RefCntPtr<ProcessContext> context);
    RefCntPtr<ProcessContext> GetProcessContext() const;
    void SetSessionContext(RefCntPtr<SessionContext> context);
    RefCntPtr<SessionContext> GetSessionContext() const;

private:
    mutable std::mutex m_mutex;
    RefCntPtr<ProcessContext> m_process;
    RefCntPtr<SessionContext> m_session;
};
