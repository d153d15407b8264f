#pragma once
// A critical section: a recursive mutex, taken with AutoSynchronize. MakeGlobal makes a process-wide
// one that is never freed, so it stays usable while other statics are destroyed at exit.

#include "platform/zynsys/TRecursiveMutex.h"

class VeltaraCS : public TRecursiveMutex {
public:
    VeltaraCS() = default;
    static VeltaraCS* MakeGlobal() { return new VeltaraCS(); }
    TRecursiveMutex& GetMutex() { return *this; }
};
