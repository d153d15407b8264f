/*
 * Exercises the credential store through its public calls, with a real vault file and key file on
 * disk. The fixture points HOME and XDG_DATA_HOME into a temporary folder, so each test starts
 * without a vault and leaves the user's own alone. Calls report failure by an empty or false
 * result plus errno, and the tests tell three causes apart: nothing found, a damaged vault, and a
 * vault whose key is gone. The last tests check that a failed call changes nothing on disk and
 * that several processes can write at once.
 */
#include "platform/os/CredentialVault.h"

#include "platform/os/VaultKey.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds a credential whose secret is stored as UTF-16LE, two bytes for each code unit with the
// low byte first: U+20AC becomes AC 20. Type, flags and persist are left at what the struct starts
// with.
os::Credential MakeCredential(const TString& target, const TString& user, const TString& secret) {
    os::Credential c;
    c.target = target;
    c.userName = user;
    for (const char16_t ch : secret.str()) {
        c.blob.Bytes().push_back(static_cast<std::uint8_t>(ch & 0xff));
        c.blob.Bytes().push_back(static_cast<std::uint8_t>(ch >> 8));
    }
    return c;
}

// Reads the bytes back as char16_t without swapping them, which matches MakeCredential only on a
// little-endian machine. An odd last byte would be dropped by the division.
TString BlobText(const os::Credential& c) {
    return TString(reinterpret_cast<const char16_t*>(c.blob.data()), c.blob.size() / 2);
}

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Keeps the permission and special bits and drops the file type. The check inside is EXPECT
// because ASSERT cannot be used in a function that returns a value; on failure the zeroed struct
// gives mode 0.
unsigned Mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// The secret as UTF-8 and as UTF-16LE bytes: neither may appear in a written file.
bool HoldsSecret(const std::string& bytes, const std::string& secret) {
    // Each character is followed by a zero high byte, which is right for ASCII only, so the secret
    // handed in has to be ASCII.
    std::string utf16;
    for (const char c : secret) {
        utf16 += c;
        utf16 += '\0';
    }
    return bytes.find(secret) != std::string::npos || bytes.find(utf16) != std::string::npos;
}

class CredentialVaultTest : public ::testing::Test {
protected:
    // Has to be declared before the two environment members: their initialisers use its path, and
    // members are destroyed in reverse, so the folder outlives the variables that point to it.
    TempDir m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Path().string()};
    ScopedEnv m_dataEnv{"XDG_DATA_HOME", (m_home.Path() / "data").string()};
};

} // namespace

TEST_F(CredentialVaultTest, WritesReadsReplacesAndDeletes) {
    // errno is only meaningful after a failure and is not reset by a success, so it is cleared
    // first to keep an older value from passing the check.
    errno = 0;
    EXPECT_FALSE(os::CredRead(u"T1", os::kCredTypeGeneric));
    EXPECT_EQ(errno, os::kErrorNotFound) << "no vault yet is not found";

    os::Credential first = MakeCredential(u"T1", u"alice", u"S3cr3t!\u00e9\u20ac");
    first.attributes[u"client"] = u"a";
    ASSERT_TRUE(os::CredWrite(first));
    ASSERT_TRUE(os::CredWrite(MakeCredential(u"T2", u"", u"")));

    std::optional<os::Credential> got = os::CredRead(u"T1", os::kCredTypeGeneric);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->target, TString(u"T1"));
    EXPECT_EQ(got->userName, TString(u"alice"));
    EXPECT_EQ(BlobText(*got), TString(u"S3cr3t!\u00e9\u20ac"));
    // MakeCredential sets none of these three, so the test pins the values that a credential gets
    // when the caller leaves them alone.
    EXPECT_EQ(got->type, 1u);
    EXPECT_EQ(got->flags, 2u);
    EXPECT_EQ(got->persist, 2u);
    EXPECT_EQ(got->attributes.at(u"client"), TString(u"a"));

    got = os::CredRead(u"T2", os::kCredTypeGeneric);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->blob.size(), 0u) << "an empty secret is a zero-length blob";

    errno = 0;
    EXPECT_FALSE(os::CredRead(u"t1", os::kCredTypeGeneric)) << "targets are compared exactly";
    EXPECT_EQ(errno, os::kErrorNotFound);
    // The type is part of the lookup: T1 exists, but not under type 2.
    EXPECT_FALSE(os::CredRead(u"T1", 2));

    ASSERT_TRUE(os::CredWrite(MakeCredential(u"T1", u"bob", u"other")));
    got = os::CredRead(u"T1", os::kCredTypeGeneric);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->userName, TString(u"bob"));
    EXPECT_EQ(BlobText(*got), TString(u"other"));
    EXPECT_TRUE(got->attributes.empty()) << "a write replaces the whole credential";

    EXPECT_TRUE(os::CredDelete(u"T1", os::kCredTypeGeneric));
    errno = 0;
    EXPECT_FALSE(os::CredDelete(u"T1", os::kCredTypeGeneric));
    EXPECT_EQ(errno, os::kErrorNotFound);
    EXPECT_FALSE(os::CredRead(u"T1", os::kCredTypeGeneric));
    EXPECT_TRUE(os::CredRead(u"T2", os::kCredTypeGeneric));

    errno = 0;
    EXPECT_FALSE(os::CredWrite(MakeCredential(u"", u"u", u"p")));
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(CredentialVaultTest, EnumeratesByPrefixExactTargetOrAll) {
    // The third target begins with k_a but not with k_a_, so it catches a filter that ignores the
    // last underscore. The second does begin with k_a_ and must be found although more parts
    // follow.
    for (const char16_t* target : {u"VELTARA_DATA_SOURCE_k_a_u1", u"VELTARA_DATA_SOURCE_k_a_b_u2",
                                   u"VELTARA_DATA_SOURCE_k_ab", u"VELTARA_LOGIN_k"})
        ASSERT_TRUE(os::CredWrite(MakeCredential(target, u"u", u"p")));

    // A failed enumeration and an empty one both come out as an empty set here, which is why the
    // error case below calls CredEnumerate directly.
    const auto targets = [](const TString& filter) {
        std::set<TString> out;
        if (const auto found = os::CredEnumerate(filter))
            for (const os::Credential& c : *found)
                out.insert(c.target);
        return out;
    };
    EXPECT_EQ(targets(u"VELTARA_DATA_SOURCE_k_a_*"),
              (std::set<TString>{u"VELTARA_DATA_SOURCE_k_a_u1", u"VELTARA_DATA_SOURCE_k_a_b_u2"}));
    EXPECT_EQ(targets(u"VELTARA_LOGIN_k"), (std::set<TString>{u"VELTARA_LOGIN_k"}));
    EXPECT_EQ(targets(u"").size(), 4u);
    EXPECT_EQ(targets(u"*").size(), 4u);
    errno = 0;
    EXPECT_FALSE(os::CredEnumerate(u"VELTARA_X*"));
    EXPECT_EQ(errno, os::kErrorNotFound);
}

TEST_F(CredentialVaultTest, FilesArePrivateAndHoldNoSecretInClear) {
    // With this umask, files created with default modes would be readable by everyone, so the
    // private modes below must be set by the vault. The old mask is put back before the ASSERT,
    // because a failing ASSERT leaves the test at once.
    const mode_t old = ::umask(022);
    LogCapture log;
    const bool written = os::CredWrite(MakeCredential(u"VELTARA_LOGIN_k", u"alice", u"Pa55-w0rd-Unique"));
    ::umask(old);
    ASSERT_TRUE(written);

    const fs::path dir = os::VaultKey::GetVaultDirectory();
    EXPECT_EQ(os::GetCredentialVaultPath(), dir / "credentials.vault");
    EXPECT_EQ(Mode(dir), 0700u);
    EXPECT_EQ(Mode(dir.parent_path()), 0700u);
    EXPECT_EQ(Mode(dir / "credentials.vault"), 0600u);
    EXPECT_EQ(Mode(dir / "vault.key"), 0600u);
    // Walks the whole temporary home and not just the vault folder, so a copy of the secret or a
    // dot-named temporary file is noticed wherever it was written.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_home.Path())) {
        EXPECT_NE(e.path().filename().string().front(), '.') << "temporary file left: " << e.path();
        if (e.is_regular_file()) {
            EXPECT_FALSE(HoldsSecret(ReadAll(e.path()), "Pa55-w0rd-Unique")) << e.path();
        }
    }
    for (const LogCapture::Line& line : log.Lines())
        EXPECT_FALSE(line.text.contains(u"Pa55-w0rd-Unique"));

    // The same credential is written again, so equal file bytes could only mean that the
    // encryption repeated itself.
    const std::string before = ReadAll(dir / "credentials.vault");
    ASSERT_TRUE(os::CredWrite(MakeCredential(u"VELTARA_LOGIN_k", u"alice", u"Pa55-w0rd-Unique")));
    EXPECT_NE(ReadAll(dir / "credentials.vault"), before) << "every write seals with a fresh nonce";
}

TEST_F(CredentialVaultTest, DamagedVaultIsReportedAndNeverOverwritten) {
    ASSERT_TRUE(os::CredWrite(MakeCredential(u"T1", u"alice", u"Pa55-w0rd-Unique")));
    const fs::path vault = os::GetCredentialVaultPath();
    const std::string good = ReadAll(vault);

    // One flipped bit in the middle leaves the length and both ends intact, so only a check over
    // the content can notice it.
    std::string flipped = good;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x01);
    // The other variants are a cut tail, an empty file, a bare beginning and foreign text. An
    // empty file counts as damage, unlike an absent one, which is reported as not found. The inner
    // block closes the stream, so the bytes are written before the vault is opened.
    for (const std::string& damaged : {flipped, good.substr(0, good.size() - 3), std::string(),
                                       good.substr(0, 5), std::string("not a vault at all")}) {
        { std::ofstream(vault, std::ios::binary | std::ios::trunc) << damaged; }
        // A new capture for each variant makes the first line at level 4 belong to this round.
        LogCapture log;
        errno = 0;
        EXPECT_FALSE(os::CredRead(u"T1", os::kCredTypeGeneric));
        EXPECT_EQ(errno, EBADMSG);
        errno = 0;
        EXPECT_FALSE(os::CredWrite(MakeCredential(u"T2", u"u", u"p")));
        EXPECT_EQ(errno, EBADMSG);
        EXPECT_FALSE(os::CredDelete(u"T1", os::kCredTypeGeneric));
        EXPECT_EQ(errno, EBADMSG) << "damage is not the same as not found";
        EXPECT_FALSE(os::CredEnumerate(u"*"));
        EXPECT_EQ(errno, EBADMSG);
        EXPECT_EQ(ReadAll(vault), damaged) << "the damaged vault is left as it was";
        ASSERT_FALSE(log.LinesAt(4).empty());
        EXPECT_TRUE(log.LinesAt(4).front().text.contains(u"credentials.vault"));
    }
}

TEST_F(CredentialVaultTest, VaultWithoutItsKeyIsNotReplacedUnderANewKey) {
    ASSERT_TRUE(os::CredWrite(MakeCredential(u"T1", u"alice", u"p")));
    const std::string good = ReadAll(os::GetCredentialVaultPath());
    // The vault stays while its key goes. A write that simply made a new key would replace the
    // file and lose T1 for good, so even writing has to fail with ENOKEY.
    fs::remove(os::VaultKey::GetKeyFilePath());

    errno = 0;
    EXPECT_FALSE(os::CredRead(u"T1", os::kCredTypeGeneric));
    EXPECT_EQ(errno, ENOKEY);
    EXPECT_FALSE(os::CredWrite(MakeCredential(u"T2", u"u", u"p")));
    EXPECT_EQ(errno, ENOKEY);
    EXPECT_FALSE(os::CredDelete(u"T1", os::kCredTypeGeneric));
    EXPECT_EQ(errno, ENOKEY);
    EXPECT_FALSE(fs::exists(os::VaultKey::GetKeyFilePath())) << "no new key that could never open it";
    EXPECT_EQ(ReadAll(os::GetCredentialVaultPath()), good);
}

TEST_F(CredentialVaultTest, ConcurrentWritersLoseNothing) {
    constexpr int kProcesses = 6;
    constexpr int kEach = 15;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        // Processes are used instead of threads, so a lock held only in memory could not protect
        // the file. The child leaves through _exit, which skips destructors and the rest of the
        // test run, so the temporary home stays for the parent and the other children.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kEach; ++i) {
                const TString target = TString(u"T_") + TString::number(p) + u"_" + TString::number(i);
                // The call stands before "&& ok" so that it still runs after an earlier failure,
                // while the failure is kept for the exit code.
                ok = os::CredWrite(MakeCredential(target, u"u", target)) && ok;
                // After writing entries 4, 9 and 14, the child deletes the one before: 3, 8 and
                // 13. Deletions thus compete with the writes of the other processes.
                if (i % 5 == 4)
                    ok = os::CredDelete(TString(u"T_") + TString::number(p) + u"_" + TString::number(i - 1),
                                        os::kCredTypeGeneric) &&
                         ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::optional<std::vector<os::Credential>> all = os::CredEnumerate(u"T_*");
    ASSERT_TRUE(all);
    std::set<TString> targets;
    for (const os::Credential& c : *all) {
        // Each secret is its own target name, so records mixed up between writers would show here.
        EXPECT_EQ(BlobText(c), c.target);
        targets.insert(c.target);
    }
    // Each process keeps 15 - 3 = 12 entries, so six of them leave 72.
    EXPECT_EQ(targets.size(), static_cast<std::size_t>(kProcesses * (kEach - kEach / 5)));
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kEach; ++i) {
            const TString target = TString(u"T_") + TString::number(p) + u"_" + TString::number(i);
            EXPECT_EQ(targets.count(target), i % 5 == 3 ? 0u : 1u) << target.toStdString();
        }
}
