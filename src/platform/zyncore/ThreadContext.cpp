/*
 * Keeps a stack of counted references per thread, so the static methods need no lock: Set pushes,
 * Get and GetMutable read the top and CleanupThread pops it. The process and session pointers sit
 * inside a context that several threads may hold, so the setters and getters for them take its
 * mutex.
 */
#include "platform/zyncore/ThreadContext.h"

#include "platform/zyncore/VeltaraException.h"

#include <vector>

namespace {

// Destroyed when the thread ends, which releases whatever its code left installed.
thread_local std::vector<RefCntPtr<ThreadContext>> t_contexts;

} // namespace

ThreadContext::ThreadContext() = default;

ThreadContext::~ThreadContext() = default;

void ThreadContext::Set(RefCntPtr<ThreadContext> context) {
    if (context)
        t_contexts.push_back(std::move(context));
}

bool ThreadContext::HasThreadContext() {
    return !t_contexts.empty();
}

const ThreadContext& ThreadContext::Get() {
    return GetMutable();
}

ThreadContext& ThreadContext::GetMutable() {
    // Calling back() on an empty vector is undefined, so a thread with nothing installed gets an
    // exception here instead.
    if (t_contexts.empty())
        ThrowLogicException(u"ThreadContext.cpp", __LINE__, u"ThreadContext::HasThreadContext()");
    return *t_contexts.back();
}

void ThreadContext::CleanupThread() {
    if (t_contexts.empty())
        return;
    // Released after the pop, so a destructor that looks at the thread's context sees the outer one.
    RefCntPtr<ThreadContext> last = std::move(t_contexts.back());
    t_contexts.pop_back();
}

std::size_t ThreadContext::GetInstallCount() {
    return t_contexts.size();
}

void ThreadContext::SetProcessContext(RefCntPtr<ProcessContext> context) {
    std::lock_guard lock(m_mutex);
    m_process = std::move(context);
}

// The counted copy is made under the lock, so the caller's context stays alive even if another
// thread replaces m_process right afterwards.
RefCntPtr<ProcessContext> ThreadContext::GetProcessContext() const {
    std::lock_guard lock(m_mutex);
    return m_process;
}

void ThreadContext::SetSessionContext(RefCntPtr<SessionContext> context) {
    std::lock_guard lock(m_mutex);
    m_session = std::move(context);
}

RefCntPtr<SessionContext> ThreadContext::GetSessionContext() const {
    std::lock_guard lock(m_mutex);
    return m_session;
}
