/*
 * One atomic count holds the state: the repository counts as initialised while it is above zero.
 */
#include "platform/zyncore/StaticRepository.h"

#include <atomic>

namespace {
std::atomic<int> s_initializations{0};
}

void InitializeStaticRepository() {
    s_initializations.fetch_add(1);
}

void DeinitializeStaticRepository() {
    // A failed exchange reloads current and tries again; stopping at 0 keeps a surplus call from
    // making the count negative.
    int current = s_initializations.load();
    while (current > 0 && !s_initializations.compare_exchange_weak(current, current - 1)) {
    }
}

bool IsStaticRepositoryInitialized() {
    return s_initializations.load() > 0;
}
