#pragma once
// Process-wide instance created on first use and destroyed at exit. A use after that destruction fails
// loudly instead of touching freed memory. Serves the message catalogues and the exception factories.

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <stdexcept>

namespace DataSync {

// Raised when creating a singleton left no instance.
class BadAllocation : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

// T needs a default constructor reachable from here (befriend ProcessSingleton<T> when it is private).
template <typename T> class ProcessSingleton {
public:
    static T& Instance() {
        if (T* existing = s_instance.load(std::memory_order_acquire))
            return *existing;
        {
            std::lock_guard lock(s_mutex);
            if (!s_instance.load(std::memory_order_relaxed)) {
                if (s_destroyed)
                    throw std::logic_error("Dead reference was detected!");
                Create();
            }
        }
        T* created = s_instance.load(std::memory_order_acquire);
        if (!created)
            throw BadAllocation();
        return *created;
    }

private:
    // Called under the lock. An allocation failure leaves no instance; anything else propagates.
    static void Create() {
        T* created = nullptr;
        try {
            created = new T();
        } catch (const std::bad_alloc&) {
            return;
        }
        std::atexit(&Destroy);
        s_instance.store(created, std::memory_order_release);
    }

    static void Destroy() {
        std::lock_guard lock(s_mutex);
        delete s_instance.exchange(nullptr, std::memory_order_acq_rel);
        s_destroyed = true;
    }

    // Constant-initialised and trivially destructible, so both outlive every exit-time destruction.
    static inline constinit std::mutex s_mutex{};
    static inline constinit std::atomic<T*> s_instance{nullptr};
    static inline bool s_destroyed = false;
};

} // namespace DataSync
