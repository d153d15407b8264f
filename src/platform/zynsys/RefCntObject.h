#pragma once
// Base of every reference-counted platform object: an intrusive atomic count that starts at 0 and
// deletes the object when the last reference is released. Weak pointers are cleared before deletion.

#include <atomic>

class RefCntWeakControl;

class RefCntObject {
public:
    RefCntObject() noexcept = default;
    // A copy is a new object with its own count and no weak pointers.
    RefCntObject(const RefCntObject&) noexcept {}
    RefCntObject& operator=(const RefCntObject&) noexcept { return *this; }
    virtual ~RefCntObject();

    void AddReference() const noexcept;
    // Deletes the object when the count reaches 0.
    void Release() const noexcept;
    long GetRefCount() const noexcept { return m_refCount.load(std::memory_order_acquire); }

    // The control block that weak pointers share; made on first use, lives until its last holder.
    RefCntWeakControl* GetWeakControl() const;

private:
    friend class RefCntWeakControl;
    // Adds a reference unless the count already reached 0 (destruction has begun).
    bool TryAddReference() const noexcept;

    mutable std::atomic<long> m_refCount{0};
    mutable std::atomic<RefCntWeakControl*> m_weak{nullptr};
};

// What dereferencing an empty RefCntPtr does. zyncore installs the hook that throws the logic
// exception; without it the process aborts with a message.
class RefCntObjectHooks {
public:
    using NullHook = void (*)();
    // Returns the previous hook.
    static NullHook SetNullHook(NullHook hook) noexcept;
    static NullHook GetNullHook() noexcept;
    // Never returns: the hook throws, and a hook that returns aborts the process.
    [[noreturn]] static void CallNullHook();
};

// Shared between an object and its weak pointers; cleared when the object's destruction begins.
class RefCntWeakControl {
public:
    explicit RefCntWeakControl(const RefCntObject* object) noexcept : m_object(object) {}
    RefCntWeakControl(const RefCntWeakControl&) = delete;
    RefCntWeakControl& operator=(const RefCntWeakControl&) = delete;

    void AddReference() noexcept { m_count.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept;
    // Adds a reference to the object and returns true while it is alive.
    bool TryLock() noexcept;
    bool Expired() const noexcept;

private:
    friend class RefCntObject;
    void Clear() noexcept;

    std::atomic<long> m_count{1};
    mutable std::atomic_flag m_busy = ATOMIC_FLAG_INIT;
    const RefCntObject* m_object;
};
