#pragma once
// The per-user credential vault: credentials.vault (0600) in the vault folder (0700), sealed with
// AES-256-GCM under the vault key, replaced atomically under the vault lock, so concurrent writers of
// the same user lose nothing and a crash leaves the old or the new vault whole.
//
// Each call sets the thread's last error (errno) when it fails: kErrorNotFound when there is no such
// credential, otherwise the cause. A damaged or undecryptable vault fails every call with EBADMSG (or
// ENOKEY when the user's key is gone), is logged once per call, and is never rewritten.

#include "platform/os/Credential.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

namespace os {

constexpr int kErrorNotFound = ENOENT;

std::filesystem::path GetCredentialVaultPath();

// The credential of that target and type; nullopt when there is none (last error kErrorNotFound) or
// the vault cannot be read (another last error).
std::optional<Credential> CredRead(const TString& target, std::uint32_t type);

// Creates or replaces the credential of its target and type. False on failure, the vault unchanged.
bool CredWrite(const Credential& credential);

// False when there was no such credential (kErrorNotFound) or on failure.
bool CredDelete(const TString& target, std::uint32_t type);

// "prefix*" gives every credential whose target begins with the prefix, an empty filter every
// credential, any other filter the credential of exactly that target. nullopt when none matches
// (kErrorNotFound) or on failure. The order is unspecified.
std::optional<std::vector<Credential>> CredEnumerate(const TString& filter);

} // namespace os
