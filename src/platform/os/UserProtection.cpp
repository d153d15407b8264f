/*
 * Turns a secret text into a printable settings value and back, using the user's vault key.
 * Protecting goes from UTF-8 bytes through sealing to Base64 behind a prefix; unprotecting undoes
 * these steps in reverse and reports a failed check as ProtectionError. Both directions must use
 * the same prefix and associated data, or values already stored become unreadable.
 */
#include "platform/os/UserProtection.h"

#include "platform/os/AesGcm.h"
#include "platform/os/Base64.h"
#include "platform/os/VaultKey.h"

#include <string>
#include <vector>

namespace os {
namespace {

constexpr char16_t kPrefix[] = u"zynp1:";
// Binds the ciphertext to this format, so a value cannot be replayed under another version's rules.
constexpr std::uint8_t kAssociatedData[] = {'z', 'y', 'n', 'p', '1'};

} // namespace

TString ProtectForUser(const TString& clear) {
    const VaultKey key = VaultKey::LoadOrCreate();
    SecretBytes plain;
    {
        // The UTF-8 copy holds the secret too, so it is zeroed before the string frees its buffer.
        std::string utf8 = clear.toStdString();
        plain.Bytes().assign(utf8.begin(), utf8.end());
        OPENSSL_cleanse(utf8.data(), utf8.size());
    }
    const std::vector<std::uint8_t> sealed = SealWithVaultKey(key, plain.Bytes(), kAssociatedData);
    return TString(kPrefix) + TString::fromAscii(Base64Encode(std::span<const std::uint8_t>(sealed)));
}

TString UnprotectForUser(const TString& protectedValue) {
    if (!IsProtected(protectedValue))
        throw ProtectionError("the value is not in the protected form");
    const std::optional<std::vector<std::uint8_t>> raw = Base64Decode(
        protectedValue.mid(static_cast<int>(std::char_traits<char16_t>::length(kPrefix))).toStdString());
    // An empty secret seals to exactly nonce plus tag, so that length is accepted and only shorter
    // input is refused.
    if (!raw || raw->size() < kSealNonceSize + kSealTagSize)
        throw ProtectionError("the protected value is damaged");
    // Load rather than LoadOrCreate: a newly made key could not open a value sealed earlier.
    const std::optional<VaultKey> key = VaultKey::Load();
    if (!key)
        throw ProtectionError("the protected value cannot be read: this user has no vault key");
    SecretBytes plain;
    if (!OpenWithVaultKey(*key, *raw, kAssociatedData, plain))
        throw ProtectionError("the protected value is damaged or was protected under another key");
    return TString::fromUtf8(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
}

bool IsProtected(const TString& value) {
    return value.startsWith(kPrefix);
}

} // namespace os
