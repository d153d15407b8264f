#pragma once
// Lazily made process-wide objects: the creator runs exactly once per slot, even when many threads
// ask at the same time, and returns its object as a shared_ptr inside a boost::any; the extractor
// takes it back out. A creator that throws leaves the slot unmade, so a later call tries again.

#include "platform/zyncore/TString.h"

#include <boost/any.hpp>
#include <memory>
#include <mutex>
#include <utility>

struct InitOnceSlot {
    std::once_flag flag;
    boost::any value;
};

namespace InitOnceDetail {
// Logs "InitOnceHelper failed any_cast from '<held>' to '<wanted>'" at the default severity.
void LogFailedCast(const boost::any& held, const std::type_info& wanted);
} // namespace InitOnceDetail

// The standard extractor: the shared_ptr<T> held in the slot. A holder of another type logs the
// failed cast and lets boost::bad_any_cast propagate.
template <class T> std::shared_ptr<T> InitOnceExtract(const boost::any& value) {
    try {
        return boost::any_cast<std::shared_ptr<T>>(value);
    } catch (const boost::bad_any_cast&) {
        InitOnceDetail::LogFailedCast(value, typeid(std::shared_ptr<T>));
        throw;
    }
}

template <class Creator, class Extractor>
auto InitOnce(InitOnceSlot& slot, Creator&& creator, Extractor&& extractor)
    -> decltype(extractor(std::as_const(slot.value))) {
    std::call_once(slot.flag, [&] { slot.value = creator(); });
    return extractor(std::as_const(slot.value));
}

// Shorthand: creator returns std::shared_ptr<T> (or anything convertible to it).
template <class T, class Creator> std::shared_ptr<T> InitOnceShared(InitOnceSlot& slot, Creator&& creator) {
    return InitOnce(
        slot, [&] { return boost::any(std::shared_ptr<T>(creator())); },
        [](const boost::any& v) { return InitOnceExtract<T>(v); });
}
