/*
 * Builds the calling thread's contexts from the outside in: the thread context, then the process
 * and session contexts, then what the session holds. Each context is registered before it is
 * fetched back through GetMutable and filled, so the order of the statements matters.
 */
#include "datasync/startup/InitializeThreadContexts.h"

#include "platform/zyncore/LogCommandObserver.h"
#include "platform/zyncore/ThreadContext.h"
#include "platform/zyndata/ProtocolPool.h"
#include "platform/zynworkbook/TempWorkbookEditorProvider.h"

namespace DataSync {

namespace {
constexpr std::size_t kMaxProtocols = 100;
constexpr std::size_t kMaxCachedResults = 64;
constexpr std::size_t kNoMemoryLimit = 0;
} // namespace

void InitializeThreadContexts() {
    // Has to come first, since the next two lines attach their contexts to this one.
    ThreadContext::Set(MakeRefCnt<ThreadContext>());
    ThreadContext::GetMutable().SetProcessContext(MakeRefCnt<ProcessContext>());
    ThreadContext::GetMutable().SetSessionContext(MakeRefCnt<SessionContext>());
    SessionContext& session = SessionContext::GetMutable();
    session.GetObservable().AddObserver(LogCommandObserver::GetSingleton());
    session.SetPreferences(MakeRefCnt<Preferences>(false));
    session.SetProtocolPool(MakeRefCnt<ProtocolPool>(new TempWorkbookEditorProvider(), kMaxProtocols,
                                                     kMaxCachedResults, kNoMemoryLimit));
}

} // namespace DataSync
