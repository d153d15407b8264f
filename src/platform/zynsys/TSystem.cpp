/*
 * Blocks the calling thread for at least the given number of milliseconds.
 */
#include "platform/zynsys/TSystem.h"

#include <chrono>
#include <thread>

namespace TSystem {

void Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace TSystem
