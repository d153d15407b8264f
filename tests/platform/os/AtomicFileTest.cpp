/*
 * Runs os::WriteFileAtomically against real files in a scratch folder: one write that succeeds,
 * one that has no folder to write into, and one refused at its last step. After each call the
 * tests read the surviving content back and count the folder's entries, so a leftover temporary
 * file shows up as a wrong count.
 */
#include "platform/os/AtomicFile.h"

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::size_t EntryCount(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

} // namespace

TEST(AtomicFile, ReplacesTheContentWithAPrivateFile) {
    TempDir dir;
    // The old text is longer than the new one, so a write over it without truncation would leave a
    // tail after "new".
    const fs::path file = dir.WriteFile("settings.txt", "old content that is longer");
    // Both the old mode and the umask (0666 without 022 is 0644) would lead to 0644, so the 0600
    // below can only come from the writer.
    fs::permissions(file, fs::perms(0644));
    const mode_t old = ::umask(022);
    os::WriteFileAtomically(file, std::string_view("new"));
    ::umask(old);
    EXPECT_EQ(ReadAll(file), "new");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(EntryCount(dir.Path()), 1u) << "no temporary file left";
}

TEST(AtomicFile, FailureRaisesWithThePathAndLeavesNothingBehind) {
    TempDir dir;
    // A parent that is a file fails for root too.
    const fs::path notAFolder = dir.WriteFile("plain", "x");
    try {
        os::WriteFileAtomically(notAFolder / "settings.txt", std::string_view("new"));
        FAIL() << "no error";
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.path1(), notAFolder / "settings.txt");
    }
    EXPECT_EQ(ReadAll(notAFolder), "x");
    EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(AtomicFile, RenameFailureKeepsTheOldTarget) {
    TempDir dir;
    // The target is a non-empty folder, so the final rename is refused after the data was written.
    const fs::path target = dir.Path() / "target";
    dir.WriteFile("target/inner", "keep");
    EXPECT_THROW(os::WriteFileAtomically(target, std::string_view("new")), fs::filesystem_error);
    EXPECT_EQ(ReadAll(target / "inner"), "keep");
    EXPECT_EQ(EntryCount(dir.Path()), 1u) << "the temporary file was removed";
}
