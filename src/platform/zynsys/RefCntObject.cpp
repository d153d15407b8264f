/*
 * Carries out the lifetime protocol between counted objects and their weak pointers, and the abort
 * path for an empty pointer. The last Release clears the shared control block before it deletes
 * the object, while TryLock reads the object pointer and raises its count under the same spin
 * lock. A weak pointer therefore either gains a reference while the count is above 0 or gets
 * nothing. The control block has its own count, so it can outlive the object.
 */
#include "platform/zynsys/RefCntObject.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<RefCntObjectHooks::NullHook> s_nullHook{nullptr};

// A tiny spin lock: the critical sections below are a few loads and stores.
class SpinGuard {
public:
    explicit SpinGuard(std::atomic_flag& flag) noexcept : m_flag(flag) {
        // A result of true means another thread holds the flag. Waking does not hand over the
        // lock, so the test is repeated after each wait.
        while (m_flag.test_and_set(std::memory_order_acquire))
            m_flag.wait(true, std::memory_order_relaxed);
    }
    ~SpinGuard() {
        m_flag.clear(std::memory_order_release);
        m_flag.notify_one();
    }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    std::atomic_flag& m_flag;
};

} // namespace

RefCntObject::~RefCntObject() {
    // Covers an object destroyed without Release, such as a local one; after a Release the second
    // Clear changes nothing. The block's own Release gives back the count of 1 it was made with.
    if (RefCntWeakControl* weak = m_weak.load(std::memory_order_acquire)) {
        weak->Clear();
        weak->Release();
    }
}

void RefCntObject::AddReference() const noexcept {
    m_refCount.fetch_add(1, std::memory_order_relaxed);
}

void RefCntObject::Release() const noexcept {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Clear weak pointers before any destructor runs, so none can reach a half-destroyed object.
        if (RefCntWeakControl* weak = m_weak.load(std::memory_order_acquire))
            weak->Clear();
        delete this;
    }
}

bool RefCntObject::TryAddReference() const noexcept {
    long count = m_refCount.load(std::memory_order_relaxed);
    // A failed exchange reloads count, so each round tests the current value and a count of 0 is
    // never raised again.
    while (count > 0) {
        if (m_refCount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel,
                                             std::memory_order_relaxed))
            return true;
    }
    return false;
}

RefCntWeakControl* RefCntObject::GetWeakControl() const {
    RefCntWeakControl* weak = m_weak.load(std::memory_order_acquire);
    if (weak)
        return weak;
    auto* made = new RefCntWeakControl(this);
    if (m_weak.compare_exchange_strong(weak, made, std::memory_order_acq_rel, std::memory_order_acquire))
        return made;
    delete made; // another thread installed one first
    return weak;
}

void RefCntWeakControl::Release() noexcept {
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool RefCntWeakControl::TryLock() noexcept {
    // Held across the count change, so Clear, and the deletion that follows it, must wait until
    // TryAddReference is done with the object.
    SpinGuard guard(m_busy);
    return m_object && m_object->TryAddReference();
}

bool RefCntWeakControl::Expired() const noexcept {
    SpinGuard guard(m_busy);
    // A count of 0 also reads as expired while the object pointer is still set, which matches
    // TryLock failing then.
    return !m_object || m_object->GetRefCount() == 0;
}

void RefCntWeakControl::Clear() noexcept {
    SpinGuard guard(m_busy);
    m_object = nullptr;
}

RefCntObjectHooks::NullHook RefCntObjectHooks::SetNullHook(NullHook hook) noexcept {
    return s_nullHook.exchange(hook);
}

RefCntObjectHooks::NullHook RefCntObjectHooks::GetNullHook() noexcept {
    return s_nullHook.load();
}

void RefCntObjectHooks::CallNullHook() {
    if (NullHook hook = s_nullHook.load())
        hook();
    std::fputs("fatal: dereferenced an empty RefCntPtr\n", stderr);
    std::abort();
}
