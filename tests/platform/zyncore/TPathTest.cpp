/*
 * Tests path values and the file helpers that take them. Paths carry UTF-16 text towards callers
 * and UTF-8 towards std::filesystem, and they compare by their normalized form. The helpers report
 * trouble through what they return, such as false, an empty list or the epoch time, with an
 * optional error text for folder creation. The file tests work inside a temporary folder.
 */
#include "platform/zyncore/TPath.h"

#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(TPath, CompareIsZeroForTheSamePathWrittenDifferently) {
    // Trailing and doubled slashes, "." and ".." are resolved before comparing, while letter case
    // and a leading slash make a difference.
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool same;
    } cases[] = {
        {u"/data/repo",      u"/data/repo/", true },
        {u"/data/./repo",    u"/data/repo",  true },
        {u"/data/x/../repo", u"/data/repo",  true },
        {u"/data//repo",     u"/data/repo",  true },
        {u"/data/repo",      u"/data/Repo",  false},
        {u"/data/repo",      u"/data/repo2", false},
        {u"relative/a",      u"/relative/a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TPath(c.a).Compare(TPath(c.b)) == 0, c.same) << TString(c.a).toStdString();
        // Swapping the operands must flip the sign, as an ordering needs.
        EXPECT_EQ(TPath(c.a).Compare(TPath(c.b)), -TPath(c.b).Compare(TPath(c.a)));
    }
}

TEST(TPath, JoinsAndSplitsNames) {
    const TPath p = TPath(u"/srv/data") / u"sub" / u"report.tar.gz";
    EXPECT_EQ(p.NativeString(), u"/srv/data/sub/report.tar.gz");
    EXPECT_EQ(p.GenericString(), u"/srv/data/sub/report.tar.gz");
    EXPECT_EQ(p.Filename(), u"report.tar.gz");
    // The extension is the last suffix with its dot, and the title drops just that one, so
    // report.tar.gz leaves report.tar.
    EXPECT_EQ(p.Extension(), u".gz");
    EXPECT_EQ(GetFileTitle(p), u"report.tar");
    EXPECT_EQ(GetFileDirectory(p), u"/srv/data/sub");
    // RemoveFilename works in place, so it is called on a copy of the const path.
    EXPECT_EQ(TPath(p).RemoveFilename().Compare(TPath(u"/srv/data/sub")), 0);
    EXPECT_EQ(JoinPath(u"/srv/data/", u"x.sav"), u"/srv/data/x.sav");
    // A UTF-16 name survives the trip to the file system and back.
    EXPECT_EQ(TPath(u"/tmp/caf\u00e9").GetStdPath().string(), "/tmp/caf\xc3\xa9");
    EXPECT_EQ(TPath(fs::path("/tmp/caf\xc3\xa9")).NativeString(), u"/tmp/caf\u00e9");
}

TEST(FileUtils, ExistenceCreationAndRemoval) {
    TempDir dir;
    const TPath nested = TPath(dir.Path()) / u"a" / u"b" / u"c";
    EXPECT_FALSE(DirectoryExists(nested));
    TString error;
    // None of a, b and c exists yet, so the missing parents have to be created too. A folder that
    // is already there counts as success.
    ASSERT_TRUE(CreateDirectory(nested, &error)) << error.toStdString();
    EXPECT_TRUE(DirectoryExists(nested));
    EXPECT_TRUE(DirectoryExistsProg(nested));
    EXPECT_TRUE(CreateDirectory(nested)); // already there

    const auto file = dir.WriteFile("a/f.txt", "x");
    EXPECT_TRUE(FileExists(TPath(file)));
    // A path of the wrong kind is treated as absent: a folder is no file, and a file is no folder.
    EXPECT_FALSE(FileExists(nested));
    EXPECT_FALSE(DirectoryExists(TPath(file)));
    EXPECT_FALSE(FileExists(TPath()));

    // A file in the way: creation fails with a reason naming the path.
    error.clear();
    EXPECT_FALSE(CreateDirectory(TPath(file) / u"sub", &error));
    EXPECT_TRUE(error.contains(u"f.txt"));

    // Removal takes the whole tree, with the file and the nested folders in it. A path that never
    // existed also counts as removed.
    EXPECT_TRUE(RemovePath(TPath(dir.Path()) / u"a"));
    EXPECT_FALSE(DirectoryExists(nested));
    EXPECT_FALSE(FileExists(TPath(file)));
    EXPECT_TRUE(RemovePath(TPath(dir.Path()) / u"never-there"));
}

TEST(FileUtils, ListFilesFiltersByExtensionAndWalksSubfolders) {
    TempDir dir;
    dir.WriteFile("b.sav", "");
    dir.WriteFile("a.SAV", "");
    dir.WriteFile("c.dta", "");
    dir.WriteFile("noext", "");
    dir.WriteFile("sub/d.sav", "");
    const TPath root(dir.Path());
    // The extension matches in either case and, as the next call shows, with or without a leading
    // dot. b.sav was written first but comes second because the list is sorted.
    EXPECT_EQ(ListFiles(root, {u"sav"}, false), (std::vector<TString>{u"a.SAV", u"b.sav"}));
    EXPECT_EQ(ListFiles(root, {u".dta", u"sav"}, false),
              (std::vector<TString>{u"a.SAV", u"b.sav", u"c.dta"}));
    // With subfolders included, names are given relative to the root.
    EXPECT_EQ(ListFiles(root, {u"sav"}, true), (std::vector<TString>{u"a.SAV", u"b.sav", u"sub/d.sav"}));
    // An empty filter lets any extension through, and also the file without one. The count is 4
    // because d.sav in the subfolder is left out.
    EXPECT_EQ(ListFiles(root, {}, false).size(), 4u);
    EXPECT_TRUE(ListFiles(root / u"missing", {}, true).empty());
}

TEST(FileUtils, LastWriteTimeAndModuleDirectory) {
    TempDir dir;
    const auto file = dir.WriteFile("t.txt", "x");
    {
        // Far from UTC, so a time left in UTC would be hours off.
        ScopedEnv tz("TZ", "Asia/Tokyo");
        ::tzset();
        const std::int64_t now = DateTime::GetUniversalTime().ToUnixMicroseconds();
        // LastWriteTime gives local time, so it is converted back with the zone that is still in
        // force in this block. Five minutes of tolerance, in microseconds, is far less than the
        // nine hours of offset.
        const std::int64_t written = DateTime::UTCFromLocal(LastWriteTime(TPath(file))).ToUnixMicroseconds();
        EXPECT_LT(std::llabs(now - written), 5LL * 60 * 1000 * 1000);
    }
    ::tzset();
    // A missing file gives the epoch, which callers can tell from a real time because HasDate is
    // false for it.
    EXPECT_EQ(LastWriteTime(TPath(dir / "missing")), DateTime::OLEEpoch());

    const TPath module = GetModuleDirectory();
    EXPECT_TRUE(module.IsAbsolute());
    EXPECT_TRUE(DirectoryExists(module));
}
