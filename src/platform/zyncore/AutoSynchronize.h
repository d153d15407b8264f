#pragma once
// Holds a recursive mutex (a VeltaraCS or a bare TRecursiveMutex) for its scope. The level (2, 14,
// 17 ...), source and name describe the lock for diagnostics; they do not change the locking.

#include "platform/zyncore/TString.h"
#include "platform/zynsys/TRecursiveMutex.h"

class AutoSynchronize {
public:
    AutoSynchronize(TRecursiveMutex& mutex, int level, const char16_t* source, const char16_t* name,
                    int line = 0)
        : m_mutex(mutex), m_level(level), m_source(source), m_name(name), m_line(line) {
        m_mutex.Lock();
    }
    AutoSynchronize(TRecursiveMutex* mutex, int level, const char16_t* source, const char16_t* name,
                    int line = 0)
        : AutoSynchronize(*mutex, level, source, name, line) {}
    ~AutoSynchronize() { m_mutex.Unlock(); }
    AutoSynchronize(const AutoSynchronize&) = delete;
    AutoSynchronize& operator=(const AutoSynchronize&) = delete;

    int GetLevel() const { return m_level; }
    TString Describe() const {
        return TString(m_name ? m_name : u"") + u" (" + (m_source ? m_source : u"") + u":" +
               TString::number(m_line) + u", level " + TString::number(m_level) + u")";
    }

private:
    TRecursiveMutex& m_mutex;
    int m_level;
    const char16_t* m_source;
    const char16_t* m_name;
    int m_line;
};
