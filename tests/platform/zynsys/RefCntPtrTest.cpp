/*
 * Checks the intrusive reference-counted pointer and its weak companion by watching two numbers:
 * the count held in the object and a destruction counter that lives outside it. Single-threaded
 * tests follow the count through copies, moves, adoption and casts, while threaded ones check that
 * it stays exact and that a weak lock cannot revive a dying object. Dereferencing an empty pointer
 * goes through a static hook, which a scope guard replaces and restores.
 */
#include "platform/zynsys/RefCntPtr.h"

#include "platform/zynsys/RefCntWeakPtr.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The counter belongs to the test and must outlive the object, so it can be read after deletion.
// It is atomic because the last release may happen on another thread.
struct Tracked : RefCntObject {
    explicit Tracked(std::atomic<int>* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { m_destroyed->fetch_add(1); }
    std::atomic<int>* m_destroyed;
    int value = 7;
};

// Inherits the constructor so that MakeRefCnt can pass the counter through, and gives the dynamic
// cast a real subclass to find.
struct Derived : Tracked {
    using Tracked::Tracked;
};

struct ThrowsInConstructor : RefCntObject {
    ThrowsInConstructor() { throw std::runtime_error("ctor"); }
};

// A type of its own, so no other exception can satisfy the expectations on the hook.
struct NullHookThrows {};

// The hook is static and would otherwise stay in place for later tests. Copying is disabled
// because a second guard would restore the same hook again.
class ScopedNullHook {
public:
    explicit ScopedNullHook(RefCntObjectHooks::NullHook hook)
        : m_previous(RefCntObjectHooks::SetNullHook(hook)) {}
    ~ScopedNullHook() { RefCntObjectHooks::SetNullHook(m_previous); }
    ScopedNullHook(const ScopedNullHook&) = delete;
    ScopedNullHook& operator=(const ScopedNullHook&) = delete;

private:
    RefCntObjectHooks::NullHook m_previous;
};

} // namespace

TEST(RefCntPtr, CopiesMovesAndAdoptionKeepExactlyTheirReferences) {
    std::atomic<int> destroyed{0};
    {
        RefCntPtr<Tracked> a(new Tracked(&destroyed));
        EXPECT_EQ(a->GetRefCount(), 1);
        RefCntPtr<Tracked> b = a;
        EXPECT_EQ(a->GetRefCount(), 2);
        // A move hands the reference over: b becomes empty and the count stays at 2.
        RefCntPtr<Tracked> c = std::move(b);
        EXPECT_TRUE(b.IsNull());
        EXPECT_EQ(a->GetRefCount(), 2);
        c = a; // self-family assignment keeps the count
        EXPECT_EQ(a->GetRefCount(), 2);
        c = nullptr;
        EXPECT_EQ(a->GetRefCount(), 1);

        // Detach gives up the pointer without releasing it, so the object keeps a count of 1 that
        // now belongs to raw. Adopt takes over that reference without adding one; counting it
        // again would leave the object alive for good.
        Tracked* raw = a.Detach();
        EXPECT_EQ(raw->GetRefCount(), 1);
        RefCntPtr<Tracked> adopted = RefCntPtr<Tracked>::Adopt(raw);
        EXPECT_EQ(adopted->GetRefCount(), 1);

        RefCntPtr<RefCntObject> base = adopted; // converting copy
        EXPECT_EQ(adopted->GetRefCount(), 2);
        EXPECT_EQ(destroyed.load(), 0);
    }
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(RefCntPtr, CountStaysExactAcrossThreadsAndTheLastReleaseDeletesOnce) {
    std::atomic<int> destroyed{0};
    RefCntPtr<Tracked> shared(new Tracked(&destroyed));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                RefCntPtr<Tracked> copy = shared;
                RefCntPtr<Tracked> another = copy;
                // The shared pointer and this thread's two copies make at least 3. Other threads
                // may add more at the same moment, so an exact value can be checked only after the
                // joins.
                EXPECT_GE(another->GetRefCount(), 3);
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(destroyed.load(), 0);
    shared.Reset();
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(RefCntPtr, DereferencingEmptyPointerCallsTheInstalledNullHook) {
    // The hook throws, so control does not come back to the dereference of the null pointer.
    ScopedNullHook hook([] { throw NullHookThrows{}; });
    RefCntPtr<Tracked> empty;
    EXPECT_THROW((void)empty->value, NullHookThrows);
    EXPECT_THROW((void)*empty, NullHookThrows);
}

TEST(RefCntPtrDeathTest, NullHookThatReturnsAbortsTheProcess) {
    // The threadsafe style runs the statement in a freshly started process, which suits a binary
    // whose other tests start threads. The hook is set in that child, so it needs no guard here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            RefCntObjectHooks::SetNullHook([] {});
            RefCntPtr<Tracked> empty;
            (void)empty->value;
        },
        "empty RefCntPtr");
}

TEST(RefCntPtr, MakeRefCntLetsAThrowingConstructorPassAndCastsKeepReferences) {
    EXPECT_THROW(MakeRefCnt<ThrowsInConstructor>(), std::runtime_error);
    std::atomic<int> destroyed{0};
    RefCntPtr<Tracked> base = MakeRefCnt<Derived>(&destroyed);
    EXPECT_EQ(base->GetRefCount(), 1);
    // A successful cast shares ownership, which raises the count from 1 to 2.
    RefCntPtr<Derived> derived = DynamicPointerCast<Derived>(base);
    ASSERT_TRUE(derived);
    EXPECT_EQ(base->GetRefCount(), 2);
    EXPECT_TRUE(derived == base);
}

TEST(RefCntWeakPtr, LocksWhileAliveAndIsClearedWhenDestructionBegins) {
    std::atomic<int> destroyed{0};
    RefCntWeakPtr<Tracked> weak;
    {
        RefCntPtr<Tracked> strong(new Tracked(&destroyed));
        weak = RefCntWeakPtr<Tracked>(strong);
        EXPECT_FALSE(weak.Expired());
        RefCntPtr<Tracked> locked = weak.Lock();
        ASSERT_TRUE(locked);
        // The strong and the locked pointer make 2; the weak one adds nothing.
        EXPECT_EQ(strong->GetRefCount(), 2);
    }
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_TRUE(weak.Expired());
    EXPECT_FALSE(weak.Lock());
}

TEST(RefCntWeakPtr, DestructorSeesWeakPointersAlreadyCleared) {
    // The object refers to itself weakly, since a strong reference would form a cycle and keep it
    // alive. Its destructor tries to lock that pointer, which is still usable because members are
    // destroyed after the destructor body.
    struct SelfObserving : RefCntObject {
        RefCntWeakPtr<SelfObserving> self;
        bool* lockedInDestructor = nullptr;
        ~SelfObserving() override { *lockedInDestructor = static_cast<bool>(self.Lock()); }
    };
    // Starts as true, so the final check passes only if the destructor ran and its lock failed.
    bool locked = true;
    {
        RefCntPtr<SelfObserving> p(new SelfObserving);
        p->self = RefCntWeakPtr<SelfObserving>(p);
        p->lockedInDestructor = &locked;
    }
    EXPECT_FALSE(locked);
}

TEST(RefCntWeakPtr, RacingLocksAgainstTheLastReleaseNeverResurrect) {
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> destroyed{0};
        RefCntPtr<Tracked> strong(new Tracked(&destroyed));
        RefCntWeakPtr<Tracked> weak(strong);
        // The locker spins on this flag so that its attempts overlap the release on the main
        // thread.
        std::atomic<bool> go{false};
        std::thread locker([&] {
            while (!go.load()) {
            }
            for (int i = 0; i < 200; ++i)
                if (RefCntPtr<Tracked> p = weak.Lock()) {
                    EXPECT_EQ(p->value, 7);
                }
        });
        go = true;
        strong.Reset();
        // If the locker holds a reference during Reset, its own release deletes the object, so the
        // destruction count is final only after the join.
        locker.join();
        EXPECT_EQ(destroyed.load(), 1);
        EXPECT_FALSE(weak.Lock());
    }
}
