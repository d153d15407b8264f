/*
 * Checks that a text protected for the user comes back unchanged, that altered values are refused
 * with ProtectionError, and that the key behind them is stored privately and made once. The
 * fixture points HOME and XDG_DATA_HOME into a fresh folder, so a test starts without a key. The
 * first ProtectForUser call creates the key file and later calls load it, which is why several
 * tests protect a throwaway text first. Some tests then remove, shorten or race to create that
 * file and look at what the calls do.
 */
#include "platform/os/UserProtection.h"

#include "platform/os/VaultKey.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

unsigned Mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    // The mask drops the file type and keeps the permission bits together with setuid, setgid and
    // sticky, so comparing with 0700 also rules those out.
    return st.st_mode & 07777;
}

class UserProtectionTest : public ::testing::Test {
protected:
    // Declared first because both environment members read its path while they are initialized.
    TempDir m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Path().string()};
    ScopedEnv m_dataEnv{"XDG_DATA_HOME", (m_home.Path() / "data").string()};
};

} // namespace

TEST_F(UserProtectionTest, RoundTripsAndNeverShowsTheClearText) {
    const TString clear(u"S3cr3t! \u00e9\u20ac");
    const TString protectedValue = os::ProtectForUser(clear);
    EXPECT_TRUE(os::IsProtected(protectedValue));
    EXPECT_TRUE(protectedValue.startsWith(u"zynp1:"));
    // Find gives a negative index when the text does not occur.
    EXPECT_LT(protectedValue.Find(u"S3cr3t"), 0);
    EXPECT_EQ(os::UnprotectForUser(protectedValue), clear);
    EXPECT_NE(os::ProtectForUser(clear), protectedValue) << "every protection draws a fresh nonce";
    // Empty text gets a protected form too, and reads back as empty instead of failing.
    EXPECT_EQ(os::UnprotectForUser(os::ProtectForUser(u"")), TString(u""));
}

TEST_F(UserProtectionTest, ClearTextIsNotProtected) {
    EXPECT_FALSE(os::IsProtected(u"S3cr3t!"));
    EXPECT_FALSE(os::IsProtected(u""));
    // The prefix is compared with its case, so the upper-case form counts as clear text.
    EXPECT_FALSE(os::IsProtected(u"ZYNP1:abc"));
}

TEST_F(UserProtectionTest, DamagedValuesRaiseWithoutShowingThem) {
    const TString good = os::ProtectForUser(u"S3cr3t!");
    TString flipped = good;
    // Change one character of the Base64 body, keeping it valid Base64.
    const std::size_t at = good.size() / 2;
    // Replacing A with B and everything else with A always changes the character. The value still
    // decodes, so the refusal has to come from checking its content.
    flipped[at] = flipped[at] == u'A' ? u'B' : u'A';
    // The cases are a changed character, a cut of one whole 4-character Base64 group, a prefix
    // with nothing after it, a body that is not Base64, a body of just three bytes ("AAAA"), and
    // clear text without the prefix.
    for (const TString& bad :
         {flipped, good.left(good.GetLength() - 4), TString(u"zynp1:"), TString(u"zynp1:not base64!"),
          TString(u"zynp1:") + TString(u"AAAA"), TString(u"S3cr3t!")}) {
        // Written as try and catch because the message must be inspected too: it must not repeat
        // the secret. An exception of another type leaves the test and fails it.
        try {
            os::UnprotectForUser(bad);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const os::ProtectionError& e) {
            EXPECT_EQ(std::string(e.what()).find("S3cr3t"), std::string::npos);
        }
    }
}

TEST_F(UserProtectionTest, ValueOfAnotherKeyIsRefused) {
    const TString value = os::ProtectForUser(u"S3cr3t!");
    // With its key removed the value is unreadable for good; the new key made below does not bring
    // it back.
    fs::remove(os::VaultKey::GetKeyFilePath());
    EXPECT_THROW(os::UnprotectForUser(value), os::ProtectionError) << "no key at all";
    os::ProtectForUser(u"other"); // makes a new key
    EXPECT_THROW(os::UnprotectForUser(value), os::ProtectionError) << "another key";
}

TEST_F(UserProtectionTest, KeyFileIsPrivateUnderAPermissiveUmask) {
    // Under 022 a file or folder made with default modes would be readable by others, so the modes
    // checked below must be set on purpose. The mask applies to the whole process and is put back
    // before the checks.
    const mode_t old = ::umask(022);
    os::ProtectForUser(u"x");
    ::umask(old);
    const fs::path dir = m_home.Path() / "data" / "ZynOnlineSyncClient" / "vault";
    EXPECT_EQ(os::VaultKey::GetVaultDirectory(), dir);
    EXPECT_EQ(Mode(dir), 0700u);
    EXPECT_EQ(Mode(dir.parent_path()), 0700u);
    EXPECT_EQ(Mode(dir / "vault.key"), 0600u);
    EXPECT_EQ(fs::file_size(dir / "vault.key"), os::VaultKey::kSize);
    // One entry means vault.key alone, so nothing used while writing it remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(UserProtectionTest, VaultFolderFallsBackToHomeWhenXdgDataHomeIsUnset) {
    ScopedEnv unset("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(os::VaultKey::GetVaultDirectory(),
              m_home.Path() / ".local" / "share" / "ZynOnlineSyncClient" / "vault");
}

TEST_F(UserProtectionTest, DamagedKeyFileIsReportedAndLeftAlone) {
    os::ProtectForUser(u"x");
    const fs::path keyFile = os::VaultKey::GetKeyFilePath();
    // Seven bytes is not the key size. Replacing the file would make values protected with the old
    // key unreadable, so both calls must throw and leave it as it is.
    fs::resize_file(keyFile, 7);
    EXPECT_THROW(os::VaultKey::LoadOrCreate(), os::ProtectionError);
    EXPECT_THROW(os::ProtectForUser(u"x"), os::ProtectionError);
    EXPECT_EQ(fs::file_size(keyFile), 7u);
}

TEST_F(UserProtectionTest, ConcurrentProcessesMakeOneKey) {
    // Several processes race to make the first key; every one must end up with the same bytes.
    constexpr int kProcesses = 8;
    const fs::path out = m_home.Path() / "keys";
    fs::create_directory(out);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Stays 1 unless the key was loaded and written. Catching everything keeps an
            // exception from reaching the test framework inside the child, and ::_exit ends it
            // without running the parent's remaining tests.
            int code = 1;
            try {
                const os::VaultKey key = os::VaultKey::LoadOrCreate();
                // Each child writes to a file named after its index. The stream closes at the end
                // of the try block, which matters because ::_exit would not flush it.
                std::ofstream f(out / std::to_string(i), std::ios::binary);
                f.write(reinterpret_cast<const char*>(key.Bytes().data()), key.Bytes().size());
                code = f.good() ? 0 : 1;
            } catch (...) {
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }
    // The files are compared only after every child has ended.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Loaded after the race, this is the key left on disk; a child that kept a key of its own
    // would differ from it.
    const os::VaultKey key = os::VaultKey::LoadOrCreate();
    const std::string expected(reinterpret_cast<const char*>(key.Bytes().data()), key.Bytes().size());
    for (int i = 0; i < kProcesses; ++i) {
        std::ifstream f(out / std::to_string(i), std::ios::binary);
        // The extra parentheses stop the line from being read as a function declaration.
        const std::string got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(got, expected) << "process " << i;
    }
}
