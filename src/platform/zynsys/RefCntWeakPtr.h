/*
 * Pairs a raw object pointer with a counted reference to the object's control block. The block,
 * not the raw pointer, decides whether the object may still be reached, so m_p is handed out only
 * after TryLock succeeds. Holding the block keeps it valid after the object is gone.
 */
#pragma once
// Non-owning pointer to a RefCntObject: Lock() yields an owning RefCntPtr while the object lives and
// an empty one once its destruction has begun.

#include "platform/zynsys/RefCntPtr.h"

#include <utility>

template <class T> class RefCntWeakPtr {
public:
    RefCntWeakPtr() noexcept = default;
    // Making the first weak pointer to an object allocates its control block, so this constructor
    // can throw, unlike the copy and move.
    RefCntWeakPtr(T* p) : m_p(p), m_control(p ? p->GetWeakControl() : nullptr) {
        if (m_control)
            m_control->AddReference();
    }
    RefCntWeakPtr(const RefCntPtr<T>& p) : RefCntWeakPtr(p.get()) {}
    RefCntWeakPtr(const RefCntWeakPtr& other) noexcept : m_p(other.m_p), m_control(other.m_control) {
        if (m_control)
            m_control->AddReference();
    }
    RefCntWeakPtr(RefCntWeakPtr&& other) noexcept
        : m_p(std::exchange(other.m_p, nullptr)), m_control(std::exchange(other.m_control, nullptr)) {}
    ~RefCntWeakPtr() {
        if (m_control)
            m_control->Release();
    }
    // The by-value parameter is already a copy or a moved value, so self-assignment works, and the
    // old control block is released when the parameter dies.
    RefCntWeakPtr& operator=(RefCntWeakPtr other) noexcept {
        std::swap(m_p, other.m_p);
        std::swap(m_control, other.m_control);
        return *this;
    }

    RefCntPtr<T> Lock() const noexcept {
        if (!m_control || !m_control->TryLock())
            return {};
        // TryLock already added the reference; the plain RefCntPtr constructor would add a second
        // one that nobody releases.
        return RefCntPtr<T>::Adopt(m_p);
    }
    bool Expired() const noexcept { return !m_control || m_control->Expired(); }
    void Reset() noexcept { RefCntWeakPtr().swap(*this); }
    void swap(RefCntWeakPtr& other) noexcept {
        std::swap(m_p, other.m_p);
        std::swap(m_control, other.m_control);
    }

private:
    T* m_p = nullptr;
    RefCntWeakControl* m_control = nullptr;
};
