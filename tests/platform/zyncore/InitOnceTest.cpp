/*
 * Checks one-time creation through a slot and the locking of a global section. A caller passes the
 * slot with a creator; the first creator to succeed fills the slot, and later calls get the held
 * object. A creator that throws leaves the slot empty, while a failed cast of the held value is
 * logged before the exception goes on. The lock test needs a second thread, since the owner may
 * enter again.
 */
#include "platform/zyncore/InitOnce.h"

#include "platform/zyncore/AutoSynchronize.h"
#include "platform/zyncore/VeltaraCS.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using TokenMap = std::map<TString, TString>;

} // namespace

TEST(InitOnce, SixteenThreadsGetOneObjectMadeOnce) {
    static InitOnceSlot slot;
    std::atomic<int> made{0};
    std::atomic<bool> go{false};
    std::vector<std::shared_ptr<TokenMap>> seen(16);
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&, t] {
            // The threads spin until go is set, so they reach the slot close together. Otherwise
            // the first could be done before the last had started.
            while (!go.load()) {
            }
            seen[static_cast<std::size_t>(t)] = InitOnceShared<TokenMap>(slot, [&] {
                made.fetch_add(1);
                // The pause keeps creation under way while other threads arrive; they have to wait
                // for this object and not make their own.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return std::make_shared<TokenMap>(TokenMap{
                    {u"yyyy", u"YYYY"}
                });
            });
        });
    go = true;
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(made.load(), 1);
    for (const auto& p : seen) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p.get(), seen[0].get());
        EXPECT_EQ(p->at(u"yyyy"), u"YYYY");
    }
}

TEST(InitOnce, ThrowingCreatorLeavesTheSlotForTheNextCall) {
    InitOnceSlot slot;
    int calls = 0;
    const auto creator = [&]() -> std::shared_ptr<int> {
        // The first call throws, the second makes the 5 and the third is served from the slot, so
        // the count ends at 2.
        if (++calls == 1)
            throw std::runtime_error("first fails");
        return std::make_shared<int>(5);
    };
    EXPECT_THROW(InitOnceShared<int>(slot, creator), std::runtime_error);
    EXPECT_EQ(*InitOnceShared<int>(slot, creator), 5);
    EXPECT_EQ(*InitOnceShared<int>(slot, creator), 5);
    EXPECT_EQ(calls, 2);
}

TEST(InitOnce, WrongHeldTypeLogsBothTypeNamesAndRethrows) {
    InitOnceSlot slot;
    LogCapture capture;
    // Creation succeeds here. The failure comes from the extractor, which asks for a TokenMap
    // where the slot holds an int.
    const auto creator = [] { return boost::any(std::make_shared<int>(1)); };
    const auto extractor = [](const boost::any& v) { return InitOnceExtract<TokenMap>(v); };
    EXPECT_THROW(InitOnce(slot, creator, extractor), boost::bad_any_cast);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].severity, 2);
    EXPECT_TRUE(lines[0].text.startsWith(u"InitOnceHelper failed any_cast from 'std::shared_ptr<int>' to '"))
        << lines[0].text.toStdString();
    EXPECT_TRUE(lines[0].text.contains(u"std::map<TString, TString")) << lines[0].text.toStdString();
}

TEST(AutoSynchronize, GlobalSectionIsReentrantAndExcludesOtherThreads) {
    static VeltaraCS* cs = VeltaraCS::MakeGlobal();
    AutoSynchronize outer(cs->GetMutex(), 14, u"modules/x/Dialect", u"X::Singleton");
    {
        // Same thread, same lock, this time passed as the section instead of its mutex. Without
        // reentrancy the test would hang here.
        AutoSynchronize inner(*cs, 14, u"modules/x/Dialect", u"X::Singleton", 12);
        EXPECT_EQ(inner.GetLevel(), 14);
        EXPECT_TRUE(inner.Describe().contains(u"X::Singleton"));
    }
    bool otherGotIt = true;
    std::thread other([&] {
        // If the lock is wrongly obtained it is released again on this thread, since a mutex must
        // be unlocked by the thread that locked it.
        otherGotIt = cs->TryLock();
        if (otherGotIt)
            cs->Unlock();
    });
    other.join();
    EXPECT_FALSE(otherGotIt);
}
