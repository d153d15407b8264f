/*
 * Looks options up with find, so reading an absent name adds no entry.
 */
#include "platform/zyncore/AppOptions.h"

TString AppOptions::GetOptionValue(const TString& name) const {
    const auto it = m_options.find(name);
    return it == m_options.end() ? TString() : it->second;
}
