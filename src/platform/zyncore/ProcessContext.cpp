/*
 * Reaches the shared process context through the calling thread's context and guards its settings
 * with a mutex. Get and GetMutable return the same object, differing only in constness.
 */
#include "platform/zyncore/ProcessContext.h"

#include "platform/zyncore/ThreadContext.h"
#include "platform/zyncore/VeltaraException.h"

ProcessContext::ProcessContext() = default;

ProcessContext::~ProcessContext() = default;

bool ProcessContext::HasProcessContext() {
    // The order matters: ThreadContext::Get is reached only when the thread has a context.
    return ThreadContext::HasThreadContext() && ThreadContext::Get().GetProcessContext();
}

const ProcessContext& ProcessContext::Get() {
    return GetMutable();
}

ProcessContext& ProcessContext::GetMutable() {
    if (!HasProcessContext())
        ThrowLogicException(u"ProcessContext.cpp", __LINE__, u"ProcessContext::HasProcessContext()");
    // The thread context keeps the process context alive while it is installed.
    return *ThreadContext::Get().GetProcessContext();
}

void ProcessContext::SetRServeConfig(RefCntPtr<RServeConfig> config) {
    std::lock_guard lock(m_mutex);
    m_rserveConfig = std::move(config);
}

RefCntPtr<RServeConfig> ProcessContext::GetRServeConfig() const {
    std::lock_guard lock(m_mutex);
    // The caller gets its own reference, so a later SetRServeConfig cannot free the object in use.
    return m_rserveConfig;
}
