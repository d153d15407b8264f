/*
 * Checks that contexts are kept per thread as a stack: Set puts a thread context on top, the
 * getters read the top one, and CleanupThread removes it and uncovers the one below. Session and
 * process contexts are reached through the thread context, so they are absent when it is absent or
 * carries none. Ownership is followed through reference counts, which must fall back to the test's
 * own reference once the contexts are gone. The last two tests cover what a session holds and how
 * preferences answer.
 */
#include "platform/zyncore/ThreadContext.h"

#include "platform/zyncore/VeltaraException.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Runs the body on a fresh thread, so each case starts without contexts and leaves none behind.
template <class F> void OnNewThread(F body) {
    // Joining makes the effects of the body, and of the thread's own cleanup at its end, visible
    // to the caller. Destroying a std::thread that is still joinable would end the program.
    std::thread(body).join();
}

// The default argument is evaluated at each call, so calls without a session get separate ones.
RefCntPtr<ThreadContext> NewContext(RefCntPtr<SessionContext> session = MakeRefCnt<SessionContext>()) {
    auto context = MakeRefCnt<ThreadContext>();
    context->SetProcessContext(MakeRefCnt<ProcessContext>());
    context->SetSessionContext(std::move(session));
    return context;
}

} // namespace

TEST(ThreadContext, AThreadWithoutContextsHasNoneAndGettingOneIsALogicError) {
    OnNewThread([] {
        EXPECT_FALSE(ThreadContext::HasThreadContext());
        EXPECT_FALSE(SessionContext::HasSessionContext());
        EXPECT_FALSE(ProcessContext::HasProcessContext());
        EXPECT_THROW(ThreadContext::Get(), VeltaraException);
        EXPECT_THROW(SessionContext::Get(), VeltaraException);
        EXPECT_THROW(ProcessContext::GetMutable(), VeltaraException);
        ThreadContext::CleanupThread(); // nothing installed: no effect
        EXPECT_EQ(ThreadContext::GetInstallCount(), 0u);
    });
}

TEST(ThreadContext, AThreadContextWithoutASessionHasNoSessionContext) {
    OnNewThread([] {
        // This context is made without NewContext, so no session was set on it: having a thread
        // context does not imply having a session.
        ThreadContext::Set(MakeRefCnt<ThreadContext>());
        EXPECT_TRUE(ThreadContext::HasThreadContext());
        EXPECT_FALSE(SessionContext::HasSessionContext());
        EXPECT_THROW(SessionContext::GetMutable(), VeltaraException);
        ThreadContext::CleanupThread();
    });
}

TEST(ThreadContext, ContextsBelongToTheThreadThatInstalledThem) {
    TString first;
    OnNewThread([&] {
        ThreadContext::Set(NewContext());
        first = SessionContext::Get().GetSessionId();
        // The outer thread waits in join while the inner one runs, so both can use first by
        // reference without a lock.
        OnNewThread([&] {
            EXPECT_FALSE(ThreadContext::HasThreadContext());
            ThreadContext::Set(NewContext());
            EXPECT_NE(SessionContext::Get().GetSessionId(), first);
            ThreadContext::CleanupThread();
        });
        EXPECT_EQ(SessionContext::Get().GetSessionId(), first);
        ThreadContext::CleanupThread();
    });
    EXPECT_FALSE(first.empty());
}

TEST(ThreadContext, CleanupIsCountedAndRestoresTheOuterContext) {
    OnNewThread([] {
        auto outer = MakeRefCnt<SessionContext>();
        auto inner = MakeRefCnt<SessionContext>();
        ThreadContext::Set(NewContext(outer));
        ThreadContext::Set(NewContext(inner));
        // The count is the depth of the stack, so two calls to Set need two calls to
        // CleanupThread.
        EXPECT_EQ(ThreadContext::GetInstallCount(), 2u);
        EXPECT_EQ(&SessionContext::Get(), inner.get());

        ThreadContext::CleanupThread();
        EXPECT_EQ(&SessionContext::Get(), outer.get());
        // The one reference left is the local variable inner; the context that held the other was
        // destroyed on removal.
        EXPECT_EQ(inner->GetRefCount(), 1) << "the removed context released its session";

        ThreadContext::CleanupThread();
        EXPECT_FALSE(ThreadContext::HasThreadContext());
        EXPECT_EQ(outer->GetRefCount(), 1);
    });
}

TEST(ThreadContext, AThreadThatEndsReleasesWhatItLeftInstalled) {
    auto session = MakeRefCnt<SessionContext>();
    OnNewThread([&] {
        ThreadContext::Set(NewContext(session));
        ThreadContext::Set(NewContext(session));
        // Three references: the local variable and one for each of the two contexts. No cleanup
        // follows on purpose, as the end of the thread has to release both.
        EXPECT_EQ(session->GetRefCount(), 3);
    });
    EXPECT_EQ(session->GetRefCount(), 1);
}

TEST(ThreadContext, ASharedContextServesSeveralThreads) {
    OnNewThread([] {
        ThreadContext::Set(NewContext());
        // The count lives in the object itself, so a counted pointer can be made from the plain
        // reference and shares ownership with the installed one.
        auto shared = RefCntPtr<ThreadContext>(&ThreadContext::GetMutable());
        const TString id = SessionContext::Get().GetSessionId();
        OnNewThread([&] {
            ThreadContext::Set(shared);
            EXPECT_EQ(SessionContext::Get().GetSessionId(), id);
            ThreadContext::CleanupThread();
        });
        ThreadContext::CleanupThread();
        // Both threads have removed the context by now, which leaves only the reference held by
        // shared.
        EXPECT_EQ(shared->GetRefCount(), 1);
    });
}

TEST(SessionContext, KeepsItsPreferencesAndProtocolPool) {
    auto session = MakeRefCnt<SessionContext>();
    EXPECT_FALSE(session->GetPreferences());
    EXPECT_FALSE(session->GetProtocolPool());
    auto pool = MakeRefCnt<IProtocolPool>();
    session->SetProtocolPool(pool);
    session->SetPreferences(MakeRefCnt<Preferences>(false));
    EXPECT_EQ(session->GetProtocolPool(), pool);
    EXPECT_EQ(pool->GetRefCount(), 2);
    // Drops the last reference to the session, whose end releases its hold on the pool: the count
    // goes from 2 to 1.
    session.Reset();
    EXPECT_EQ(pool->GetRefCount(), 1);
}

TEST(Preferences, ASetValueWinsOverTheDefaultAndReadOnlyPreferencesRefuseChanges) {
    Preferences preferences(false);
    EXPECT_EQ(preferences.GetInt(u"zyn.test.unset.preference", 7), 7);
    preferences.SetInt(u"zyn.test.unset.preference", 9);
    EXPECT_EQ(preferences.GetInt(u"zyn.test.unset.preference", 7), 9);

    Preferences readOnly(true);
    EXPECT_THROW(readOnly.SetInt(u"zyn.test.unset.preference", 9), VeltaraException);
    // The fallback 7 shows that the refused change stored nothing, and that the 9 set on the other
    // object stays with that object.
    EXPECT_EQ(readOnly.GetInt(u"zyn.test.unset.preference", 7), 7);
}
