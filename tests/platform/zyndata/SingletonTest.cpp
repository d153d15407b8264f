/*
 * Checks that a lazily built singleton is constructed once under contention, even when its
 * constructor asks for a second singleton. Sixteen threads wait on a flag and then request the
 * outer dialect together; its constructor requests the inner one, and two atomic counters record
 * how often each constructor ran.
 */
#include "platform/zyndata/Singleton.h"

#include "platform/zyndata/SQLDialect.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {
std::atomic<int> s_innerBuilt{0};
std::atomic<int> s_outerBuilt{0};

class InnerDialect : public SQLDialect {
public:
    InnerDialect() : SQLDialect(u"inner", VersionNumber(), true) {
        ++s_innerBuilt;
        // A slow build widens the window in which other threads arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

// Asks for another singleton while being built: the dialect lock is re-entered.
class OuterDialect : public SQLDialect {
public:
    OuterDialect() : SQLDialect(u"outer", VersionNumber(), true), inner(Singleton<InnerDialect>::Instance()) {
        ++s_outerBuilt;
    }
    const InnerDialect* inner;
};
} // namespace

TEST(Singleton, SixteenThreadsShareOneInstanceBuiltOnce) {
    std::vector<const OuterDialect*> seen(16, nullptr);
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            seen[i] = Singleton<OuterDialect>::Instance();
        });
    // Set only after all sixteen threads exist, so they reach Instance() close together; without
    // this gate an early thread could finish the build before the later ones start.
    go = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(s_outerBuilt.load(), 1);
    EXPECT_EQ(s_innerBuilt.load(), 1);
    for (const OuterDialect* d : seen)
        EXPECT_EQ(d, seen[0]);
    EXPECT_EQ(seen[0]->inner, Singleton<InnerDialect>::Instance());
}
