/*
 * Layers values set in memory over the platform options. Only the map is guarded by the mutex; the
 * read-only flag is fixed at construction.
 */
#include "platform/zyncore/Preferences.h"

#include "platform/zyncore/Options.h"
#include "platform/zyncore/VeltaraException.h"

Preferences::Preferences(bool readOnly) : m_readOnly(readOnly) {}

Preferences::~Preferences() = default;

int Preferences::GetInt(const TString& name, int defaultValue) const {
    {
        std::lock_guard lock(m_mutex);
        // Presence decides, not the value: a stored 0 still wins.
        if (auto it = m_values.find(name); it != m_values.end())
            return it->second;
    }
    // Runs after the lock is released, because the lookup may read a file and log.
    return OptionInt(name, defaultValue).Get();
}

void Preferences::SetInt(const TString& name, int value) {
    if (m_readOnly)
        ThrowLogicException(u"Preferences.cpp", __LINE__, u"!m_readOnly");
    std::lock_guard lock(m_mutex);
    m_values[name] = value;
}
