#pragma once
// Per-user protection of a secret kept in a settings file: AES-256-GCM under the vault key, written as
// "zynp1:" + Base64(nonce || ciphertext || tag). Only the same user (with the same vault key) can read it.

#include "platform/zyncore/TString.h"

namespace os {

// A fresh random nonce per call, so protecting one text twice gives two different values.
// Creates the vault key when the user has none yet.
TString ProtectForUser(const TString& clear);

// Raises os::ProtectionError (never showing the value) when the value is damaged, was protected under
// another key, or the user has no vault key.
TString UnprotectForUser(const TString& protectedValue);

// Whether the text has the protected form's prefix (a clear value found in an older file has not).
bool IsProtected(const TString& value);

} // namespace os
