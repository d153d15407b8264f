#pragma once
// The process-wide instance of a MySQL base dialect: made by the first call, with that call's name, under
// BaseDialect::sm_critsec, and read without locking afterwards. A constructor that throws leaves no
// instance, so a later call tries again. The instance is destroyed at exit.

#include "platform/zyncore/AutoSynchronize.h"
#include "platform/zyndata/BaseDialect.h"

#include <atomic>
#include <memory>

template <class Dialect> const Dialect* MySQLDialectInstance(const TString& name) {
    struct Holder {
        std::unique_ptr<Dialect> dialect;
        std::atomic<const Dialect*> published{nullptr};
        ~Holder() { published.store(nullptr, std::memory_order_release); }
    };
    static Holder holder;
    if (const Dialect* instance = holder.published.load(std::memory_order_acquire))
        return instance;
    AutoSynchronize lock(BaseDialect::sm_critsec, 14, u"MySQLDialectInstance", u"MySQLDialectInstance");
    if (!holder.dialect) {
        holder.dialect = std::make_unique<Dialect>(name);
        holder.published.store(holder.dialect.get(), std::memory_order_release);
    }
    return holder.dialect.get();
}
