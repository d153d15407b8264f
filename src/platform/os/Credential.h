#pragma once
// One saved credential of the vault: its target name, kind, user name and secret blob, with named
// attributes that record whom the credential belongs to.

#include "platform/os/SecretBytes.h"
#include "platform/zyncore/TString.h"

#include <cstdint>
#include <map>

namespace os {

constexpr std::uint32_t kCredTypeGeneric = 1;
constexpr std::uint32_t kCredFlagsPromptNow = 2;
constexpr std::uint32_t kCredPersistLocalMachine = 2;

struct Credential {
    TString target;
    std::uint32_t type = kCredTypeGeneric;
    std::uint32_t flags = kCredFlagsPromptNow;
    std::uint32_t persist = kCredPersistLocalMachine;
    TString userName;
    // The secret; its bytes are wiped when the credential goes.
    SecretBytes blob;
    std::map<TString, TString> attributes;
};

} // namespace os
