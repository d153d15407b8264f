/*
 * Seals and opens byte strings with OpenSSL's authenticated encryption, using one buffer layout
 * for both directions. SealWithVaultKey reserves the whole result and writes nonce, ciphertext and
 * tag straight into their places; OpenWithVaultKey computes the same offsets from the total size.
 * Both feed the associated data before the text, and the same data must be given again to open.
 * Decrypted bytes reach the caller only after the tag has been verified.
 */
#include "platform/os/AesGcm.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace os {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The smart pointer frees the context on each way out, including a throw.
CipherContext NewContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw ProtectionError("the cipher could not be set up");
    return ctx;
}

} // namespace

std::vector<std::uint8_t> SealWithVaultKey(const VaultKey& key, std::span<const std::uint8_t> plain,
                                           std::span<const std::uint8_t> associatedData) {
    // 5 bytes of plain text give 12 + 5 + 16 = 33 bytes.
    std::vector<std::uint8_t> out(kSealNonceSize + plain.size() + kSealTagSize);
    // A fresh nonce per call is essential: repeating one under the same key breaks the secrecy and
    // the authentication of GCM.
    if (RAND_bytes(out.data(), static_cast<int>(kSealNonceSize)) != 1)
        throw ProtectionError("the system gave no random bytes for the nonce");

    CipherContext ctx = NewContext();
    int len = 0;
    std::uint8_t* cipher = out.data() + kSealNonceSize;
    // The steps depend on each other: choose the cipher, set the nonce length, then load key and
    // nonce. A null output buffer marks the input as associated data, which is authenticated but
    // not written out. The chain stops at the first failure.
    bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kSealNonceSize),
                                  nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.Bytes().data(), out.data()) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, associatedData.data(),
                                static_cast<int>(associatedData.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), cipher, &len, plain.data(), static_cast<int>(plain.size())) == 1;
    int tail = 0;
    // GCM adds no padding, so the final call yields no further bytes, but it completes the tag,
    // which can be fetched only afterwards.
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), cipher + len, &tail) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kSealTagSize),
                             cipher + plain.size()) == 1;
    if (!ok)
        throw ProtectionError("the secret could not be protected");
    return out;
}

bool OpenWithVaultKey(const VaultKey& key, std::span<const std::uint8_t> sealed,
                      std::span<const std::uint8_t> associatedData, SecretBytes& plain) {
    // Cleared first, so that no earlier secret is left in the result on any failure.
    plain.Wipe();
    // Fewer than 28 bytes cannot hold nonce and tag; the check also keeps the subtraction below
    // from wrapping around.
    if (sealed.size() < kSealNonceSize + kSealTagSize)
        return false;
    // For 33 sealed bytes: 33 - 12 - 16 = 5, so the tag starts at offset 17.
    const std::size_t cipherSize = sealed.size() - kSealNonceSize - kSealTagSize;
    const std::uint8_t* nonce = sealed.data();
    const std::uint8_t* cipher = nonce + kSealNonceSize;
    std::uint8_t tag[kSealTagSize];
    // Copied because OpenSSL takes the tag through a non-const pointer, while the sealed bytes are
    // read-only.
    std::copy_n(cipher + cipherSize, kSealTagSize, tag);

    // One spare byte: the cipher may not be given a null output buffer for an empty text.
    SecretBytes out(cipherSize + 1);
    // Failing to get a context raises ProtectionError instead of returning false, so it is not
    // mistaken for damaged data.
    CipherContext ctx = NewContext();
    int len = 0;
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kSealNonceSize),
                                  nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.Bytes().data(), nonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, associatedData.data(),
                                static_cast<int>(associatedData.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), out.data(), &len, cipher, static_cast<int>(cipherSize)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kSealTagSize), tag) == 1;
    int tail = 0;
    // The tag check happens here: a changed byte anywhere, or another key, fails.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), out.data() + len, &tail) == 1;
    // Bytes already decrypted into the local buffer are unverified at this point and are not
    // handed out.
    if (!ok)
        return false;
    // Drops the spare byte, leaving exactly the plain text.
    out.Bytes().resize(cipherSize);
    plain = std::move(out);
    return true;
}

} // namespace os
