/*
 * Checks that InitializeThreadContexts gives the calling thread a process context, a session
 * context and a protocol pool, and that commands run through a protocol are observed and logged.
 * The contexts belong to a thread, so the tests do their work in threads of their own and leave
 * the test runner's thread untouched. Each of these threads initializes first and ends with
 * CleanupThread.
 */
#include "datasync/startup/InitializeThreadContexts.h"

#include "platform/zyncore/LogCommandObserver.h"
#include "platform/zyncore/ThreadContext.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "platform/zyncore/testing/MessageRecorder.h"
#include "platform/zyndata/DataEngineProtocol.h"
#include "platform/zyndata/ProtocolPool.h"
#include "platform/zynworkbook/TempWorkbookEditorProvider.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace DataSync {
TEST(InitializeThreadContexts, InstallsProcessAndSessionContextsWithPreferencesAndAPool) {
    std::thread([] {
        InitializeThreadContexts();
        // A failed ASSERT leaves only the lambda, which is enough to keep the following lines from
        // using a missing session.
        ASSERT_TRUE(SessionContext::HasSessionContext());
        EXPECT_TRUE(ProcessContext::HasProcessContext());
        EXPECT_TRUE(SessionContext::Get().GetPreferences());
        EXPECT_FALSE(SessionContext::Get().GetSessionId().empty());

        ProtocolPool* pool = ProtocolPool::Get();
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool, SessionContext::Get().GetProtocolPool().get());
        // The cast gives null for an editor provider of another type, so this checks the installed
        // class as well as its presence.
        EXPECT_NE(dynamic_cast<TempWorkbookEditorProvider*>(pool->GetEditorProvider()), nullptr);

        ThreadContext::CleanupThread();
        EXPECT_FALSE(ThreadContext::HasThreadContext());
        EXPECT_EQ(ProtocolPool::Get(), nullptr);
    }).join();
}

TEST(InitializeThreadContexts, EachThreadGetsItsOwnSessionAndPool) {
    ProtocolPool* first = nullptr;
    TString firstId;
    std::thread([&] {
        InitializeThreadContexts();
        first = ProtocolPool::Get();
        firstId = SessionContext::Get().GetSessionId();
        // The inner thread runs while the outer one still holds its session. Both pools exist at
        // the same time, so their addresses cannot match through reuse of freed memory.
        std::thread([&] {
            InitializeThreadContexts();
            EXPECT_NE(ProtocolPool::Get(), first);
            EXPECT_NE(SessionContext::Get().GetSessionId(), firstId);
            ThreadContext::CleanupThread();
        }).join();
        // The cleanup of the inner thread must not have touched the pool of the outer one.
        EXPECT_EQ(ProtocolPool::Get(), first);
        ThreadContext::CleanupThread();
    }).join();
}

TEST(InitializeThreadContexts, ProtocolCommandsReachTheSessionObserversAndTheLogOnce) {
    LogCapture capture;
    std::thread([] {
        InitializeThreadContexts();
        auto recorder = MakeRefCnt<MessageRecorder<LogCommandObserver::CommandMsg>>();
        // The recorder is attached to the session and not to the protocol, so a message in it
        // shows that the command travelled up to the session.
        SessionContext::GetMutable().GetObservable().AddObserver(recorder);

        DataEngineProtocol protocol(DataEngineDatabase::OpenInMemory());
        protocol.ExecuteSQLImmediate(u"CREATE TABLE t (a INTEGER)");
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].command, TString(u"CREATE TABLE t (a INTEGER)"));
        ThreadContext::CleanupThread();
    }).join();
    // The lines are counted because a mere search would also pass if the command were logged
    // twice. Severity 1 is the level of LogDebugMessage.
    int logged = 0;
    for (const LogCapture::Line& line : capture.Lines())
        if (line.text == TString(u"Command: CREATE TABLE t (a INTEGER)") && line.severity == 1)
            ++logged;
    EXPECT_EQ(logged, 1);
}

} // namespace DataSync
