/*
 * Checks how ProcessSingleton creates, shares and retires its instances, using small probe types
 * and the program's message catalogues and exception factories. The concurrency tests release a
 * group of threads together and compare the addresses they receive. Other tests let a constructor
 * fail and look at what reaches the caller. The last test runs in a child process, because it
 * needs the exit-time destruction to have happened before it asks for the instances again.
 */
#include "datasync/common/ProcessSingleton.h"

#include "datasync/common/DataSyncClientMessages.h"
#include "datasync/common/DataSyncCommandExceptionFactory.h"
#include "datasync/common/DataSyncCommandMessages.h"
#include "datasync/common/DataSyncExceptionFactory.h"

#include <array>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace DataSync;

namespace {

constexpr int kThreads = 16;

// Runs body on kThreads threads released together.
template <typename Body> void RunTogether(Body body) {
    // Without the barrier the first threads could be done before the last ones exist, and the
    // first use would not be contested. Its count must match the number of threads, or they would
    // wait forever.
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            body(i);
        });
    // The threads hold references to the barrier and to body, so all must end before this function
    // returns.
    for (auto& t : threads)
        t.join();
}

// The sleep comes after the count and keeps the construction open for 20 milliseconds, so other
// threads arrive while it is still running.
struct SlowProbe {
    static inline std::atomic<int> constructed{0};
    SlowProbe() {
        ++constructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

// The counter rises before the throw, so attempt 1 fails and attempt 2 succeeds. It is a plain int
// because a single thread uses this probe.
struct FailingOnceProbe {
    static inline int attempts = 0;
    FailingOnceProbe() {
        if (++attempts == 1)
            throw std::bad_alloc();
    }
};

struct OtherFailureProbe {
    OtherFailureProbe() { throw std::runtime_error("no resource"); }
};

} // namespace

TEST(ProcessSingleton, ConcurrentFirstUseCreatesOneInstance) {
    // Each thread writes only the element with its own number, so the array needs no lock; it is
    // read after the threads have joined.
    std::array<SlowProbe*, kThreads> seen{};
    RunTogether([&](int i) { seen[i] = &ProcessSingleton<SlowProbe>::Instance(); });
    EXPECT_EQ(SlowProbe::constructed.load(), 1);
    for (SlowProbe* p : seen)
        EXPECT_EQ(p, seen[0]);
}

TEST(ProcessSingleton, ConcurrentFirstUseOfCataloguesAndFactoriesAgrees) {
    struct Seen {
        const void* client;
        const void* command;
        const void* factory;
        const void* commandFactory;
    };
    std::array<Seen, kThreads> seen{};
    RunTogether([&](int i) {
        // Half start with the factories, so a factory and its catalogue are first used together.
        if (i % 2) {
            seen[i].factory = &DataSyncExceptionFactory::Instance();
            seen[i].commandFactory = &DataSyncCommandExceptionFactory::Instance();
        }
        seen[i].client = &DataSyncClientMessages::Instance();
        seen[i].command = &DataSyncCommandMessages::Instance();
        // Odd threads ask a second time here, and this later address replaces the earlier one in
        // the comparison below.
        seen[i].factory = &DataSyncExceptionFactory::Instance();
        seen[i].commandFactory = &DataSyncCommandExceptionFactory::Instance();
    });
    for (const Seen& s : seen) {
        EXPECT_EQ(s.client, seen[0].client);
        EXPECT_EQ(s.command, seen[0].command);
        EXPECT_EQ(s.factory, seen[0].factory);
        EXPECT_EQ(s.commandFactory, seen[0].commandFactory);
    }
    // Equal addresses do not show that the catalogue was filled, so one message is looked up as
    // well.
    EXPECT_EQ(DataSyncClientMessages::Instance().GetMessage(6), u"The client name is not defined.");
}

TEST(ProcessSingleton, AllocationFailureRaisesBadAllocationAndCreationIsRetried) {
    try {
        ProcessSingleton<FailingOnceProbe>::Instance();
        FAIL() << "no exception";
    } catch (const std::bad_alloc& e) {
        // The probe throws a plain std::bad_alloc, whose text is up to the standard library; the
        // one that arrives must carry this fixed text.
        EXPECT_STREQ(e.what(), "bad allocation");
    }
    EXPECT_NO_THROW(ProcessSingleton<FailingOnceProbe>::Instance());
    // The failed first attempt left no instance behind, so the second call ran the constructor
    // again.
    EXPECT_EQ(FailingOnceProbe::attempts, 2);
}

TEST(ProcessSingleton, OtherConstructionFailuresPassThrough) {
    EXPECT_THROW(ProcessSingleton<OtherFailureProbe>::Instance(), std::runtime_error);
}

namespace {

// Runs after the singletons' own exit-time destruction (registered earlier, so it runs later).
void UseFactoriesAfterDestruction() {
    int deadReferences = 0;
    const auto check = [&](auto instance) {
        try {
            instance();
        } catch (const std::logic_error& e) {
            if (std::strcmp(e.what(), "Dead reference was detected!") == 0)
                ++deadReferences;
        }
    };
    check([] { DataSyncExceptionFactory::Instance(); });
    check([] { DataSyncCommandExceptionFactory::Instance(); });
    check([] { DataSyncClientMessages::Instance(); });
    check([] { DataSyncCommandMessages::Instance(); });
    // The process is already exiting, so _exit ends it at once with the result as its code. 42
    // means that all four accesses reported a dead reference; any other outcome gives 1.
    _exit(deadReferences == 4 ? 42 : 1);
}

} // namespace

TEST(ProcessSingletonDeathTest, UseAfterExitTimeDestructionIsADeadReference) {
    // A fresh process, so the singletons are created after the check is registered.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Handlers run in reverse order of registration, so the check has to be registered before the
    // first Instance() call. Only the factories are requested by name, yet the check expects the
    // two catalogues to be dead too.
    EXPECT_EXIT(
        {
            std::atexit(&UseFactoriesAfterDestruction);
            DataSyncExceptionFactory::Instance();
            DataSyncCommandExceptionFactory::Instance();
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}
