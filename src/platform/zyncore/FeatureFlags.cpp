/*
 * Holds the ids of the flags that are on in one process-wide set guarded by a mutex. The first Get
 * builds the instance and runs Reload, which empties the set and passes the option text to
 * ApplyOptionString; that in turn calls Set for each valid item.
 */
#include "platform/zyncore/FeatureFlags.h"

#include "platform/zyncore/Log.h"
#include "platform/zyncore/Options.h"

FeatureFlags& FeatureFlags::Get() {
    // Never destroyed: flags may be read from threads still running at exit.
    static FeatureFlags* instance = [] {
        // Reload runs on the new object directly; going through Get here would re-enter the
        // static's initialisation.
        auto* flags = new FeatureFlags();
        flags->Reload();
        return flags;
    }();
    return *instance;
}

bool FeatureFlags::IsOn(int id) const {
    std::lock_guard lock(m_mutex);
    return m_on.count(id) != 0;
}

void FeatureFlags::Set(int id, bool on) {
    std::lock_guard lock(m_mutex);
    if (on)
        m_on.insert(id);
    else
        m_on.erase(id);
}

bool FeatureFlags::ApplyOptionString(const TString& text) {
    bool allValid = true;
    for (const TString& raw : SplitString(text, u",")) {
        TString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        bool on = true;
        if (item.startsWith(u"+") || item.startsWith(u"-")) {
            on = item.startsWith(u"+");
            item = item.mid(1).trimmed();
        }
        // Nine digits at most keep the number within int; a lone "+" is empty by now and is
        // rejected.
        bool digitsOnly = !item.isEmpty() && item.GetLength() <= 9;
        for (int i = 0; digitsOnly && i < item.GetLength(); ++i)
            digitsOnly =
                item[static_cast<std::size_t>(i)] >= u'0' && item[static_cast<std::size_t>(i)] <= u'9';
        if (!digitsOnly) {
            LogMessage(3, TString(u"FeatureFlags: ignoring \"") + raw.trimmed() + u"\"");
            allValid = false;
            continue;
        }
        // Items apply in order, so "+5,-5" leaves 5 off.
        Set(item.toInt(), on);
    }
    return allValid;
}

void FeatureFlags::Reload() {
    {
        // The lock must end before ApplyOptionString, because Set takes the same non-recursive
        // mutex.
        std::lock_guard lock(m_mutex);
        m_on.clear();
    }
    if (const auto text = GetOptionText(u"FeatureFlags"))
        ApplyOptionString(*text);
}

std::set<int> FeatureFlags::GetOnFlags() const {
    std::lock_guard lock(m_mutex);
    return m_on;
}

void FeatureFlags::SetOnFlags(std::set<int> flags) {
    std::lock_guard lock(m_mutex);
    m_on = std::move(flags);
}
