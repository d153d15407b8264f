/*
 * Checks temporary files and folders: their names, their private modes, and who deletes them.
 * Owning objects are created in an inner block and their paths copied out, so the checks after the
 * block see what the destructors did. GenerateTempFileName, in contrast, returns just a name for a
 * file that already exists and deletes nothing itself. The tests keep their files below a TempDir,
 * through TMPDIR or an explicit folder.
 */
#include "platform/zyncore/AutoTempFile.h"

#include "platform/zyncore/AutoTempDirectory.h"
#include "platform/zyncore/VeltaraException.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace {

// A failed stat gives 0, which matches none of the modes expected here, so a missing file fails
// the comparison.
mode_t ModeOf(const TPath& p) {
    struct stat st {};
    if (::stat(p.GetStdPath().c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

} // namespace

TEST(AutoTempFile, CreatesAPrivateUniqueFileUnderTmpdirAndRemovesIt) {
    TempDir tmp;
    ScopedEnv env("TMPDIR", tmp.Path().string());
    const mode_t oldMask = ::umask(0); // the file must be 0600 whatever the umask allows
    TPath first;
    {
        // The extension may come with or without its dot; both forms end in a single ".vdz". The
        // two files share a prefix and still get different names.
        AutoTempFile a(u"dl", u"vdz", u"");
        AutoTempFile b(u"dl", u".vdz", u"");
        first = a.GetPath();
        EXPECT_TRUE(FileExists(a.GetPath()));
        EXPECT_EQ(ModeOf(a.GetPath()), 0600u);
        EXPECT_NE(a.GetPath().Compare(b.GetPath()), 0);
        EXPECT_EQ(a.GetPath().Parent().Compare(TPath(tmp.Path())), 0);
        EXPECT_TRUE(a.GetPath().Filename().startsWith(u"dl-"));
        EXPECT_EQ(a.GetPath().Extension(), u".vdz");
        EXPECT_EQ(b.GetPath().Extension(), u".vdz");
    }
    ::umask(oldMask);
    EXPECT_FALSE(FileExists(first));
}

TEST(AutoTempFile, SetPathMovesOwnershipAndRemovesTheOldFile) {
    TempDir tmp;
    const TPath other(tmp.WriteFile("downloaded.vdz", "data"));
    TPath created;
    {
        // Passing the folder directly makes TMPDIR irrelevant, and an empty prefix gives the
        // default "zyn-".
        AutoTempFile f(TempFileProperties{u"", u"", TString::fromUtf8(tmp.Path().string())});
        created = f.GetPath();
        EXPECT_TRUE(f.GetPath().Filename().startsWith(u"zyn-"));
        // The object now owns a file it did not create: the old one is deleted at once, the new
        // one at the end of the block.
        f.SetPath(other);
        EXPECT_FALSE(FileExists(created));
        EXPECT_TRUE(FileExists(other));
        // Deleting the old file without comparing paths would destroy the very file being kept.
        f.SetPath(other); // same path: kept
        EXPECT_TRUE(FileExists(other));
    }
    EXPECT_FALSE(FileExists(other));
}

TEST(AutoTempFile, NamePartsCannotLeaveTheFolderAndAMissingFolderThrows) {
    TempDir tmp;
    const TString folder = TString::fromUtf8(tmp.Path().string());
    {
        // Separators and ".." in the prefix or extension must not move the file out of the given
        // folder.
        AutoTempFile f(u"../../etc/x", u"/crt", folder);
        EXPECT_EQ(f.GetPath().Parent().Compare(TPath(folder)), 0);
    }
    // The constructor does not create a missing folder; it throws.
    EXPECT_THROW(AutoTempFile(u"p", u"", folder + u"/missing"), VeltaraException);
}

TEST(GenerateTempFileName, ReturnsANewPrivateFileOrEmpty) {
    TempDir tmp;
    ScopedEnv env("TMPDIR", tmp.Path().string());
    std::set<TString> names;
    for (int i = 0; i < 20; ++i) {
        // Failure gives an empty name instead of an exception, as the last check shows for a
        // missing folder.
        const TString name = GenerateTempFileName({u"", u"crt", u""});
        ASSERT_FALSE(name.isEmpty());
        EXPECT_TRUE(name.endsWith(u".crt"));
        EXPECT_EQ(ModeOf(TPath(name)), 0600u);
        names.insert(name);
    }
    // A set drops duplicates, so 20 entries mean that no name was repeated.
    EXPECT_EQ(names.size(), 20u);
    EXPECT_TRUE(GenerateTempFileName({u"", u"", u"/nonexistent-folder-zyn"}).isEmpty());
}

TEST(AutoTempDirectory, IsPrivateAndRemovedWithItsContentsUnlessDetached) {
    TempDir tmp;
    ScopedEnv env("TMPDIR", tmp.Path().string());
    TPath removed;
    TPath kept;
    {
        AutoTempDirectory d;
        removed = d.GetPath();
        EXPECT_EQ(ModeOf(d.GetPath()), 0700u);
        // Content at two levels means that removal has to be recursive.
        std::filesystem::create_directories(d.GetPath().GetStdPath() / "inner");
        std::ofstream(d.GetPath().GetStdPath() / "inner" / "f.txt") << "x";
        AutoTempDirectory e(TempFileProperties{u"keep", u"", u""});
        kept = e.GetPath();
        // After Detach the destructor leaves the folder in place.
        e.Detach();
    }
    EXPECT_FALSE(DirectoryExists(removed));
    EXPECT_TRUE(DirectoryExists(kept));
}
