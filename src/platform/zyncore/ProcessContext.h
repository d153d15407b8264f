#pragma once
// What all threads of a process share through their thread contexts: the statistics-service settings.

#include "platform/zyncore/RServeConfig.h"
#include "platform/zynsys/RefCntPtr.h"

#include <mutex>

class ProcessContext : public RefCntObject {
public:
    ProcessContext();
    ~ProcessContext() override;

    // The process context of the calling thread's context; none is a logic exception.
    static const ProcessContext& Get();
    static ProcessContext& GetMutable();
    static bool HasProcessContext();

    void SetRServeConfig(RefCntPtr<RServeConfig> config);
    RefCntPtr<RServeConfig> GetRServeConfig() const;

private:
    mutable std::mutex m_mutex;
    RefCntPtr<RServeConfig> m_rserveConfig;
};
