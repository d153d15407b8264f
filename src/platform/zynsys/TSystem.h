#pragma once
// System services as free functions in one namespace, so later libraries can add their own
// (environment, memory) beside these without a class to reopen.

#include <cstdint>

namespace TSystem {

void Sleep(std::uint32_t milliseconds);

} // namespace TSystem
