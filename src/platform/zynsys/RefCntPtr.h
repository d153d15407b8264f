#pragma once
// Owning smart pointer over a RefCntObject: each holder keeps one reference. Dereferencing an empty
// pointer goes through RefCntObjectHooks::CallNullHook (which throws the logic exception).

#include "platform/zynsys/RefCntObject.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

template <class T> class RefCntPtr {
public:
    using element_type = T;

    RefCntPtr() noexcept = default;
    RefCntPtr(std::nullptr_t) noexcept {}
    // Takes a new reference: a freshly made object (count 0) ends at 1.
    RefCntPtr(T* p) noexcept : m_p(p) {
        if (m_p)
            m_p->AddReference();
    }
    RefCntPtr(const RefCntPtr& other) noexcept : RefCntPtr(other.m_p) {}
    RefCntPtr(RefCntPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefCntPtr(const RefCntPtr<U>& other) noexcept : RefCntPtr(other.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefCntPtr(RefCntPtr<U>&& other) noexcept : m_p(other.Detach()) {}
    ~RefCntPtr() {
        if (m_p)
            m_p->Release();
    }

    RefCntPtr& operator=(const RefCntPtr& other) noexcept {
        RefCntPtr(other).swap(*this);
        return *this;
    }
    RefCntPtr& operator=(RefCntPtr&& other) noexcept {
        RefCntPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefCntPtr& operator=(T* p) noexcept {
        RefCntPtr(p).swap(*this);
        return *this;
    }
    RefCntPtr& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }

    // Wraps a pointer that already carries one reference for the caller (a factory's result).
    static RefCntPtr Adopt(T* p) noexcept {
        RefCntPtr r;
        r.m_p = p;
        return r;
    }
    // Gives up the reference to the caller without releasing it.
    T* Detach() noexcept { return std::exchange(m_p, nullptr); }

    void Reset() noexcept { RefCntPtr().swap(*this); }
    void reset(T* p = nullptr) noexcept { RefCntPtr(p).swap(*this); }
    void swap(RefCntPtr& other) noexcept { std::swap(m_p, other.m_p); }

    T* get() const noexcept { return m_p; }
    T* Get() const noexcept { return m_p; }
    bool IsNull() const noexcept { return m_p == nullptr; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    T* operator->() const {
        if (!m_p)
            RefCntObjectHooks::CallNullHook();
        return m_p;
    }
    T& operator*() const {
        if (!m_p)
            RefCntObjectHooks::CallNullHook();
        return *m_p;
    }

private:
    T* m_p = nullptr;
};

template <class T, class U> bool operator==(const RefCntPtr<T>& a, const RefCntPtr<U>& b) noexcept {
    return a.get() == b.get();
}
template <class T> bool operator==(const RefCntPtr<T>& a, std::nullptr_t) noexcept {
    return a.get() == nullptr;
}
template <class T, class U> bool operator<(const RefCntPtr<T>& a, const RefCntPtr<U>& b) noexcept {
    return std::less<const void*>()(a.get(), b.get());
}

// Makes the object (freed by the allocator if its constructor throws) and holds one reference.
template <class T, class... Args> RefCntPtr<T> MakeRefCnt(Args&&... args) {
    return RefCntPtr<T>(new T(std::forward<Args>(args)...));
}

template <class U, class T> RefCntPtr<U> DynamicPointerCast(const RefCntPtr<T>& p) noexcept {
    return RefCntPtr<U>(dynamic_cast<U*>(p.get()));
}

template <class U, class T> RefCntPtr<U> StaticPointerCast(const RefCntPtr<T>& p) noexcept {
    return RefCntPtr<U>(static_cast<U*>(p.get()));
}

template <class T> struct std::hash<RefCntPtr<T>> {
    std::size_t operator()(const RefCntPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
