// The platform services that choosing the user repository relies on: the settings store, languages,
// repository folder names, the recent-file folder and the copy of default content.

#include "platform/zyncore/LanguageCode.h"
#include "platform/zyncore/RecentFileList.h"
#include "platform/zyncore/RepositoryCommandsUtils.h"
#include "platform/zyncore/StaticRepository.h"
#include "platform/zyncore/TSettings.h"
#include "platform/zyncore/VeltaraRepository.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode returns the bytes as they are on disk, without newline translation.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(TSettings, KeepsValuesPerGroupAcrossInstancesInTheUsersConfigFolder) {
    TempDir dir("zynsettings");
    // Points the settings store at a temporary folder, so the test neither reads nor changes the
    // settings of the person running it.
    ScopedEnv env("XDG_CONFIG_HOME", dir.Path().string());
    EXPECT_EQ(TSettings::GetStringValue(5, u"Repository", u"fallback"), TString(u"fallback"));
    TSettings::SetStringValue(5, u"Repository", u"/data/Zürich repo");
    // The same key under another group number must leave the first value alone. The ü in the first
    // value also shows that non-ASCII text survives storing.
    TSettings::SetStringValue(23, u"Repository", u"other group");
    EXPECT_EQ(TSettings::GetStringValue(5, u"Repository"), TString(u"/data/Zürich repo"));
    EXPECT_EQ(TSettings::GetStringValue(23, u"Repository"), TString(u"other group"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "ZynOnlineSyncClient/settings.ini"));
}

TEST(LanguageCode, TheUsersLocaleGivesTheClosestSupportedLanguage) {
    struct Case {
        const char* lang;
        const char16_t* expected;
    };
    // When the region is not supported the language decides: de_AT gives de_DE and fr_CA gives
    // fr_FR. A locale whose language is not supported, the C locale and an empty value fall back
    // to en_US.
    const Case cases[] = {
        {"de_DE.UTF-8", u"de_DE"},
        {"de_AT.UTF-8", u"de_DE"},
        {"fr_CA",       u"fr_FR"},
        {"C.UTF-8",     u"en_US"},
        {"fi_FI.UTF-8", u"en_US"},
        {"",            u"en_US"}
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        ScopedEnv env;
        // LC_ALL and LC_MESSAGES take precedence over LANG, so both must be out of the way for
        // LANG to count.
        env.Unset("LC_ALL").Unset("LC_MESSAGES").Set("LANG", std::string(c.lang));
        EXPECT_EQ(LanguageCode::GetUILanguageCode().GetISOString(), TString(c.expected));
        // Asking for the user default must resolve to the same language as the interface query.
        EXPECT_EQ(
            LanguageCode::GetClosestSupportedLanguageCode(LanguageCode::kUserDefaultLanguage).GetISOString(),
            TString(c.expected));
    }
    // LC_ALL overrides the other locale variables, so whatever LANG holds on this machine does not
    // matter here.
    ScopedEnv env("LC_ALL", std::string("ja_JP.UTF-8"));
    EXPECT_EQ(LanguageCode::GetUILanguageCode().GetISOString(), TString(u"ja_JP"));
}

TEST(VeltaraRepository, NamesTheRepositoryAndRecentFolders) {
    // The repository folder keeps its English name even for de_DE. A number without a folder name,
    // such as 3, gives empty text.
    EXPECT_EQ(VeltaraRepository::GetDirectoryName(0, u"de_DE"), TString(u"Veltara Repository"));
    EXPECT_EQ(VeltaraRepository::GetDirectoryName(9, u"en_US"), TString(u"Recent"));
    EXPECT_TRUE(VeltaraRepository::GetDirectoryName(3, u"en_US").empty());
}

TEST(RecentFileList, FolderAndTrailingSlashes) {
    RecentFileList::SetFolder(u"/a/b/");
    EXPECT_EQ(RemoveTrailingSlash(RecentFileList::GetFolder()), TString(u"/a/b"));
    EXPECT_EQ(RemoveTrailingSlash(u"/a//"), TString(u"/a"));
    // Here the slash is the whole path; removing it would leave an empty one.
    EXPECT_EQ(RemoveTrailingSlash(u"/"), TString(u"/"));
    // The folder is state shared by the process, so it is emptied again for whatever runs
    // afterwards.
    RecentFileList::SetFolder(TString());
}

TEST(RepositoryCommandsUtils, CopiesFoldersWithoutReplacingTheUsersFiles) {
    TempDir dir("zyncopy");
    // Styles/a.txt exists on both sides with different text, so its content afterwards tells which
    // copy won. The file in sub checks that folders are copied with their subfolders, and
    // loose.txt that files directly in the source folder are left out.
    dir.WriteFile("defaults/Styles/a.txt", "default a");
    dir.WriteFile("defaults/Styles/sub/b.txt", "default b");
    dir.WriteFile("defaults/loose.txt", "not a folder");
    dir.WriteFile("repo/Styles/a.txt", "user a");
    RepositoryCommandsUtils::CopyLocalizedSubdirs(TString::fromUtf8((dir / "defaults").string()),
                                                  TString::fromUtf8((dir / "repo").string()), false);
    EXPECT_EQ(ReadFile(dir / "repo/Styles/a.txt"), "user a");
    EXPECT_EQ(ReadFile(dir / "repo/Styles/sub/b.txt"), "default b");
    EXPECT_FALSE(std::filesystem::exists(dir / "repo/loose.txt"));
    // A missing source is no error.
    RepositoryCommandsUtils::CopyLocalizedSubdirs(TString::fromUtf8((dir / "none").string()),
                                                  TString::fromUtf8((dir / "repo").string()), false);
}

TEST(StaticRepository, StaysUpUntilTheLastDeinitialization) {
    // Initialization is counted: after two calls, one deinitialization leaves the repository up
    // and the second undoes the pair. Something else in the process may already hold it, so the
    // end state is compared with this one and not with false.
    const bool before = IsStaticRepositoryInitialized();
    InitializeStaticRepository();
    InitializeStaticRepository();
    DeinitializeStaticRepository();
    EXPECT_TRUE(IsStaticRepositoryInitialized());
    DeinitializeStaticRepository();
    EXPECT_EQ(IsStaticRepositoryInitialized(), before);
}

} // namespace
