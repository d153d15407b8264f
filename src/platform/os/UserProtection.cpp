#include "platform/os/UserProtection.h"

#include "platform/os/Base64.h"
#include "platform/os/VaultKey.h"

#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <string>
#include <vector>

namespace os {
namespace {

constexpr char16_t kPrefix[] = u"zynp1:";
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Binds the ciphertext to this format, so a value cannot be replayed under another version's rules.
constexpr unsigned char kAssociatedData[] = {'z', 'y', 'n', 'p', '1'};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext NewContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw ProtectionError("the cipher could not be set up");
    return ctx;
}

// Holds bytes of a secret and wipes them when it goes.
struct SecretBytes {
    std::vector<std::uint8_t> bytes;
    ~SecretBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

} // namespace

TString ProtectForUser(const TString& clear) {
    const VaultKey key = VaultKey::LoadOrCreate();
    SecretBytes plain;
    {
        std::string utf8 = clear.toStdString();
        plain.bytes.assign(utf8.begin(), utf8.end());
        OPENSSL_cleanse(utf8.data(), utf8.size());
    }

    std::vector<std::uint8_t> out(kNonceSize + plain.bytes.size() + kTagSize);
    if (RAND_bytes(out.data(), static_cast<int>(kNonceSize)) != 1)
        throw ProtectionError("the system gave no random bytes for the nonce");

    CipherContext ctx = NewContext();
    int len = 0;
    bool ok =
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.Bytes().data(), out.data()) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, kAssociatedData, sizeof kAssociatedData) == 1;
    std::uint8_t* cipher = out.data() + kNonceSize;
    ok = ok && EVP_EncryptUpdate(ctx.get(), cipher, &len, plain.bytes.data(),
                                 static_cast<int>(plain.bytes.size())) == 1;
    int tail = 0;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), cipher + len, &tail) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                             out.data() + kNonceSize + plain.bytes.size()) == 1;
    if (!ok)
        throw ProtectionError("the secret could not be protected");
    return TString(kPrefix) + TString::fromAscii(Base64Encode(std::span<const std::uint8_t>(out)));
}

TString UnprotectForUser(const TString& protectedValue) {
    if (!IsProtected(protectedValue))
        throw ProtectionError("the value is not in the protected form");
    const std::optional<std::vector<std::uint8_t>> raw = Base64Decode(
        protectedValue.mid(static_cast<int>(std::char_traits<char16_t>::length(kPrefix))).toStdString());
    if (!raw || raw->size() < kNonceSize + kTagSize)
        throw ProtectionError("the protected value is damaged");
    const std::optional<VaultKey> key = VaultKey::Load();
    if (!key)
        throw ProtectionError("the protected value cannot be read: this user has no vault key");

    const std::size_t cipherSize = raw->size() - kNonceSize - kTagSize;
    const std::uint8_t* nonce = raw->data();
    const std::uint8_t* cipher = nonce + kNonceSize;
    std::vector<std::uint8_t> tag(cipher + cipherSize, cipher + cipherSize + kTagSize);

    SecretBytes plain;
    plain.bytes.resize(cipherSize + 1);
    CipherContext ctx = NewContext();
    int len = 0;
    bool ok =
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key->Bytes().data(), nonce) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, kAssociatedData, sizeof kAssociatedData) == 1 &&
        EVP_DecryptUpdate(ctx.get(), plain.bytes.data(), &len, cipher, static_cast<int>(cipherSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1;
    int tail = 0;
    // The tag check happens here: a changed byte anywhere, or another key, fails.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), plain.bytes.data() + len, &tail) == 1;
    if (!ok)
        throw ProtectionError("the protected value is damaged or was protected under another key");
    return TString::fromUtf8(std::string_view(reinterpret_cast<const char*>(plain.bytes.data()), cipherSize));
}

bool IsProtected(const TString& value) {
    return value.startsWith(kPrefix);
}

} // namespace os
