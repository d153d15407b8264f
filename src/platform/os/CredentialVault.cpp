/*
 * Keeps a user's credentials in one sealed file that is read, and for a change rewritten, as a
 * whole. Load reads the file, checks its marker, unseals it and decodes the records; Store runs
 * the same path backwards and replaces the file. Changes hold the vault lock from before Load
 * until after Store, while reads take no lock. Failures inside travel as exceptions, and Guarded
 * turns them into errno and a failed result at the public functions.
 */
#include "platform/os/CredentialVault.h"

#include "platform/os/AesGcm.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/FileDescriptor.h"
#include "platform/os/VaultKey.h"
#include "platform/os/VaultLock.h"
#include "platform/zyncore/Log.h"

#include <algorithm>
#include <fcntl.h>
#include <new>
#include <span>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace os {
namespace {

// Written before the sealed bytes and bound into them as associated data.
constexpr std::uint8_t kMagic[] = {'Z', 'Y', 'N', 'V', 'A', 'U', 'L', 'T', '1'};

// Ends an operation with this last error; caught at the public entry points.
struct VaultFailure {
    // An errno value, carried in the exception so that logging and clean-up on the way out cannot
    // overwrite it.
    int error;
};

using Credentials = std::vector<Credential>;

// A 4-byte length followed by two bytes per UTF-16 unit: "ab" takes 4 + 2 * 2 = 8 bytes.
std::size_t TextSize(const TString& text) {
    return 4 + 2 * text.size();
}

// Must follow Encode field by field, because the buffer is reserved from this sum. One credential
// with target "ab", no user name, a 3-byte blob and no attributes gives 4 + 12 + 8 + 4 + 4 + 3 + 4
// = 39. A field added to Encode alone would make the buffer grow and move, leaving secret bytes in
// the old memory.
std::size_t EncodedSize(const Credentials& credentials) {
    std::size_t size = 4;
    for (const Credential& c : credentials) {
        size += 12 + TextSize(c.target) + TextSize(c.userName) + 4 + c.blob.size() + 4;
        for (const auto& [name, value] : c.attributes)
            size += TextSize(name) + TextSize(value);
    }
    return size;
}

// Appends to a buffer reserved for its final size, so no unwiped copy of a secret is left behind.
class Encoder {
public:
    explicit Encoder(std::vector<std::uint8_t>& out) : m_out(out) {}
    // Lowest byte first, whatever the machine's byte order: 0x01020304 is written as 04 03 02 01.
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Bytes(std::span<const std::uint8_t> bytes) {
        U32(static_cast<std::uint32_t>(bytes.size()));
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    }
    void Text(const TString& text) {
        // The length counts bytes, not characters, so "ab" is written as 04 00 00 00 61 00 62 00.
        U32(static_cast<std::uint32_t>(2 * text.size()));
        for (const char16_t c : text.str()) {
            m_out.push_back(static_cast<std::uint8_t>(c & 0xff));
            m_out.push_back(static_cast<std::uint8_t>(c >> 8));
        }
    }

private:
    std::vector<std::uint8_t>& m_out;
};

// Reads back what Encoder writes. The first failed read clears m_ok for good, and later reads then
// give zero or empty values without advancing, so a caller may read several fields and check Ok
// once afterwards.
class Decoder {
public:
    explicit Decoder(std::span<const std::uint8_t> in) : m_in(in) {}
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_pos == m_in.size(); }
    std::uint32_t U32() {
        if (!Need(4))
            return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(m_in[m_pos++]) << (8 * i);
        return v;
    }
    void Bytes(SecretBytes& out) {
        const std::uint32_t n = U32();
        // If the length itself could not be read, n is 0, but Need still refuses because m_ok is
        // already false.
        if (!Need(n))
            return;
        out.Bytes().assign(m_in.begin() + static_cast<std::ptrdiff_t>(m_pos),
                           m_in.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
        m_pos += n;
    }
    TString Text() {
        const std::uint32_t n = U32();
        // Text is made of two-byte units, so an odd length can only be damage.
        if (n % 2 != 0 || !Need(n)) {
            m_ok = false;
            return {};
        }
        TString text(n / 2, u'\0');
        for (std::size_t i = 0; i < n / 2; ++i, m_pos += 2)
            text[i] = static_cast<char16_t>(m_in[m_pos] | (m_in[m_pos + 1] << 8));
        return text;
    }

private:
    bool Need(std::size_t n) {
        // Compares with what is left instead of adding n to m_pos, so a huge length from a damaged
        // file cannot overflow the check. m_pos never passes the end, which keeps the subtraction
        // from wrapping.
        if (!m_ok || m_in.size() - m_pos < n)
            m_ok = false;
        return m_ok;
    }
    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// The order of fields here is the file format: Decode must read them in the same order, and
// EncodedSize must count them all.
SecretBytes Encode(const Credentials& credentials) {
    SecretBytes plain;
    plain.Bytes().reserve(EncodedSize(credentials));
    Encoder out(plain.Bytes());
    out.U32(static_cast<std::uint32_t>(credentials.size()));
    for (const Credential& c : credentials) {
        out.U32(c.type);
        out.U32(c.flags);
        out.U32(c.persist);
        out.Text(c.target);
        out.Text(c.userName);
        out.Bytes(c.blob.Bytes());
        out.U32(static_cast<std::uint32_t>(c.attributes.size()));
        for (const auto& [name, value] : c.attributes) {
            out.Text(name);
            out.Text(value);
        }
    }
    return plain;
}

std::optional<Credentials> Decode(std::span<const std::uint8_t> plain) {
    Decoder in(plain);
    const std::uint32_t count = in.U32();
    // Every entry takes at least 28 bytes; a larger count is damage, not a reason to allocate.
    if (!in.Ok() || count > plain.size() / 28)
        return std::nullopt;
    // The 28 bytes are three numbers (12), two text lengths (8), the blob length (4) and the
    // attribute count (4). With 60 bytes of input 60 / 28 is 2, so a count of 3 is already
    // refused.
    Credentials credentials(count);
    for (Credential& c : credentials) {
        c.type = in.U32();
        c.flags = in.U32();
        c.persist = in.U32();
        c.target = in.Text();
        c.userName = in.Text();
        in.Bytes(c.blob);
        const std::uint32_t attributes = in.U32();
        // Testing Ok in each round ends the loop at the first failed read, so a damaged attribute
        // count cannot keep it running. If a name occurs twice, the later value wins.
        for (std::uint32_t i = 0; in.Ok() && i < attributes; ++i) {
            TString name = in.Text();
            c.attributes[name] = in.Text();
        }
        if (!in.Ok())
            return std::nullopt;
    }
    // Bytes left over after the last record mean that the content does not fit the format, so the
    // whole vault is refused.
    if (!in.AtEnd())
        return std::nullopt;
    return credentials;
}

// Logs the reason and raises the error. Being noreturn, it lets callers go on as if their check
// had passed.
[[noreturn]] void FailDamaged(const fs::path& path, const char16_t* why, int error) {
    LogMessage(4, u"The credential vault " + TString::fromStdString(path.string()) + u" cannot be read: " +
                      why +
                      u". It is left as it is; no credential can be read or saved until it is "
                      u"repaired or removed.");
    throw VaultFailure{error};
}

bool VaultFileExists() {
    std::error_code ec;
    // Looks at the path itself without following a symbolic link, so even a dangling link counts
    // as an existing vault and keeps LoadKeyForWrite from making a new key.
    return fs::exists(fs::symlink_status(GetCredentialVaultPath(), ec));
}

// The credentials of the vault; empty when there is no vault file yet. A vault that exists but
// cannot be opened with the key raises, and the caller then writes nothing.
Credentials Load(const std::optional<VaultKey>& key) {
    const fs::path path = GetCredentialVaultPath();
    // O_NOFOLLOW makes the open fail when the vault path is a symbolic link.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0) {
        if (errno == ENOENT)
            return {};
        throw VaultFailure{errno};
    }
    std::vector<std::uint8_t> file;
    std::uint8_t buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw VaultFailure{errno};
        }
        if (n == 0)
            break;
        file.insert(file.end(), buffer, buffer + n);
    }
    // Tested only after the file has been opened and read, so a user with neither key nor vault
    // gets an empty list instead of an error.
    if (!key)
        FailDamaged(path, u"the key of this user's vault is missing", ENOKEY);
    // Has to come before the unsealing, since subspan needs a file at least as long as the marker.
    if (file.size() < sizeof kMagic || !std::equal(std::begin(kMagic), std::end(kMagic), file.begin()))
        FailDamaged(path, u"the file is not a credential vault or is damaged", EBADMSG);
    SecretBytes plain;
    if (!OpenWithVaultKey(*key, std::span(file).subspan(sizeof kMagic), kMagic, plain))
        FailDamaged(path, u"the file is damaged or was sealed under another key", EBADMSG);
    std::optional<Credentials> credentials = Decode(plain.Bytes());
    if (!credentials)
        FailDamaged(path, u"the file is damaged", EBADMSG);
    // Moves the list out, so the secrets are not copied once more.
    return std::move(*credentials);
}

// Writes the complete list, so the caller must hold the VaultLock since before its Load; otherwise
// a change stored by another writer in between would be lost.
void Store(const VaultKey& key, const Credentials& credentials) {
    const SecretBytes plain = Encode(credentials);
    const std::vector<std::uint8_t> sealed = SealWithVaultKey(key, plain.Bytes(), kMagic);
    std::vector<std::uint8_t> file(std::begin(kMagic), std::end(kMagic));
    file.insert(file.end(), sealed.begin(), sealed.end());
    WriteFileAtomically(GetCredentialVaultPath(), std::span<const std::uint8_t>(file));
}

// The key for reading; a vault file without a key is reported by Load.
std::optional<VaultKey> LoadKey() {
    try {
        return VaultKey::Load();
    } catch (const ProtectionError&) {
        // A damaged key file fails the call even when no vault file exists, unlike a missing key,
        // which comes back as an empty optional.
        FailDamaged(VaultKey::GetKeyFilePath(), u"the key file of this user's vault is damaged", ENOKEY);
    }
}

// The key for changing the vault: made on the first write, but never when a vault already exists,
// since a new key could never open it.
VaultKey LoadKeyForWrite() {
    if (std::optional<VaultKey> key = LoadKey())
        return *key;
    if (VaultFileExists())
        FailDamaged(GetCredentialVaultPath(), u"the key of this user's vault is missing", ENOKEY);
    return VaultKey::LoadOrCreate();
}

// Target and type together identify a credential, so one target may occur once for each type.
bool Matches(const Credential& c, const TString& target, std::uint32_t type) {
    return c.type == type && c.target == target;
}

// Runs one vault operation, turning every failure into the thread's last error.
template <typename Result, typename Operation> Result Guarded(Result failed, Operation&& operation) {
    int error = 0;
    try {
        return operation();
    } catch (const VaultFailure& e) {
        // VaultFailure does not derive from std::exception, so it needs this handler of its own;
        // the handlers below go from specific to general.
        error = e.error;
    } catch (const fs::filesystem_error& e) {
        // Zero would read as no error, so a failure without a code is reported as EIO.
        error = e.code().value() != 0 ? e.code().value() : EIO;
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    } catch (const std::exception&) {
        error = EIO;
    }
    // Set last, because destructors run during unwinding, such as the one closing the file, may
    // change errno. Success leaves errno as it was, so callers must look at the result first.
    errno = error;
    return failed;
}

} // namespace

fs::path GetCredentialVaultPath() {
    return VaultKey::GetVaultDirectory() / "credentials.vault";
}

std::optional<Credential> CredRead(const TString& target, std::uint32_t type) {
    return Guarded(std::optional<Credential>(), [&]() -> std::optional<Credential> {
        // No lock is needed for reading: writers replace the file atomically, so this sees either
        // the old or the new vault whole.
        Credentials credentials = Load(LoadKey());
        const auto it = std::find_if(credentials.begin(), credentials.end(),
                                     [&](const Credential& c) { return Matches(c, target, type); });
        if (it == credentials.end())
            throw VaultFailure{kErrorNotFound};
        return std::move(*it);
    });
}

bool CredWrite(const Credential& credential) {
    return Guarded(false, [&] {
        if (credential.target.empty())
            throw VaultFailure{EINVAL};
        // May create the key, so it runs only once the target has been accepted.
        const VaultKey key = LoadKeyForWrite();
        const VaultLock lock(VaultKey::GetVaultDirectory());
        // Loaded under the lock, so the list includes what other writers have stored before.
        Credentials credentials = Load(key);
        const auto it = std::find_if(credentials.begin(), credentials.end(), [&](const Credential& c) {
            return Matches(c, credential.target, credential.type);
        });
        // Replaces the whole record, so attributes missing from the new credential are gone
        // afterwards.
        if (it != credentials.end())
            *it = credential;
        else
            credentials.push_back(credential);
        Store(key, credentials);
        return true;
    });
}

bool CredDelete(const TString& target, std::uint32_t type) {
    return Guarded(false, [&] {
        const std::optional<VaultKey> key = LoadKey();
        // With no key and no vault there is nothing to delete. If a vault exists without its key,
        // the call goes on and Load reports ENOKEY.
        if (!key && !VaultFileExists())
            throw VaultFailure{kErrorNotFound};
        const VaultLock lock(VaultKey::GetVaultDirectory());
        Credentials credentials = Load(key);
        const auto it = std::find_if(credentials.begin(), credentials.end(),
                                     [&](const Credential& c) { return Matches(c, target, type); });
        if (it == credentials.end())
            throw VaultFailure{kErrorNotFound};
        credentials.erase(it);
        // The key is present here: an entry was found, and Load returns entries only after
        // unsealing the file with a key.
        Store(*key, credentials);
        return true;
    });
}

std::optional<std::vector<Credential>> CredEnumerate(const TString& filter) {
    return Guarded(std::optional<Credentials>(), [&]() -> std::optional<Credentials> {
        // For "app*" fixed becomes "app" and targets are compared by their beginning. Without the
        // star the whole target must match, and credentials of every type under it are returned.
        const bool prefix = filter.endsWith(u"*");
        const TString fixed = prefix ? filter.left(filter.GetLength() - 1) : filter;
        Credentials credentials = Load(LoadKey());
        std::erase_if(credentials, [&](const Credential& c) {
            // Without this test an empty filter would be compared as an exact target and drop
            // every credential that has one.
            if (filter.empty())
                return false;
            return prefix ? !c.target.startsWith(fixed) : c.target != fixed;
        });
        // An empty vault also ends here, so a returned list holds at least one credential.
        if (credentials.empty())
            throw VaultFailure{kErrorNotFound};
        return credentials;
    });
}

} // namespace os
