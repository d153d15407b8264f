#pragma once
// The process-wide instance of a dialect (or any class built like one), made on first use under
// BaseDialect::sm_critsec and read without locking afterwards. Concurrent first calls share one
// instance; a constructor that asks for another singleton re-enters the lock. The instance is
// destroyed at exit.

#include "platform/zyncore/AutoSynchronize.h"
#include "platform/zyndata/BaseDialect.h"

#include <atomic>

template <class T> class Singleton : public T {
public:
    static Singleton* Instance() {
        Singleton* instance = s_instance.load(std::memory_order_acquire);
        if (instance)
            return instance;
        AutoSynchronize lock(BaseDialect::sm_critsec, 14, u"Singleton", u"Singleton::Instance");
        instance = s_instance.load(std::memory_order_relaxed);
        if (!instance) {
            static Holder holder;
            instance = new Singleton();
            holder.instance = instance;
            s_instance.store(instance, std::memory_order_release);
        }
        return instance;
    }

private:
    Singleton() = default;

    struct Holder {
        Singleton* instance = nullptr;
        ~Holder() {
            s_instance.store(nullptr, std::memory_order_release);
            delete instance;
        }
    };

    static inline std::atomic<Singleton*> s_instance{nullptr};
};
