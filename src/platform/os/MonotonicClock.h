#pragma once
// A clock for elapsed times that never jumps with the wall clock.

#include <cstdint>

namespace os {

// Milliseconds since an arbitrary fixed point (the system's boot), steady and never going back.
std::int64_t MonotonicMilliseconds();

} // namespace os
