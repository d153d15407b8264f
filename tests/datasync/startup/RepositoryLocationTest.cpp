/*
 * Checks how the repository folder and its language are chosen at startup. The fixture gives every
 * test private home and configuration folders, and InitializeRepositoryLocation then reads the
 * options, the stored settings and the documents folder, and writes its choice to the application
 * configuration. A root option comes before the stored folder, and the stored folder before the
 * default in the documents folder. The tests also cover the recent files folder, the copied
 * default content and the startable that wraps this step.
 */
#include "datasync/startup/RepositoryLocation.h"

#include "datasync/startup/AppConfigStartable.h"
#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/RecentFileList.h"
#include "platform/zyncore/TSettings.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace DataSync {
namespace {

namespace fs = std::filesystem;

TString Text(const fs::path& path) {
    return TString::fromUtf8(path.string());
}

// A private HOME and XDG tree; the documents folder is HOME/Documents.
class RepositoryLocation : public ::testing::Test {
protected:
    RepositoryLocation() {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so both are removed to let LANG decide
        // the user's language.
        m_env.Set("HOME", (m_dir / "home").string())
            .Set("XDG_CONFIG_HOME", (m_dir / "config").string())
            .Unset("LC_ALL")
            .Unset("LC_MESSAGES")
            .Set("LANG", std::string("de_DE.UTF-8"));
        // Empty values ensure that a folder found by a test comes from that test's own settings or
        // from the default.
        m_config->SetUserRepositoryDir(TString());
        m_config->SetAppOptions(AppOptions());
        // The folder is only named here and not created, so an installation has no default content
        // until a test writes some.
        m_config->SetInstallRootDir(Text(m_dir / "install"));
    }

    fs::path Documents() const { return m_dir / "home/Documents"; }

    // Members are destroyed in reverse order, so the temporary folder goes last, after the
    // environment and the configuration have been dealt with.
    TempDir m_dir{"zynrepo"};
    ScopedEnv m_env;
    AppConfigScope m_config;
};

TEST_F(RepositoryLocation, DefaultsToTheRepositoryInTheDocumentsFolderAndStoresTheLanguage) {
    LogCapture log;
    InitializeRepositoryLocation();
    EXPECT_EQ(m_config->GetUserRepositoryDir(), Text(Documents() / "Veltara Repository"));
    EXPECT_TRUE(fs::is_directory(Documents() / "Veltara Repository"));
    EXPECT_TRUE(log.Contains(u"User documents directory created: "));
    // No repository folder existed, so the interface language was chosen.
    EXPECT_EQ(TSettings::GetStringValue(23, u"RepositoryLanguage"), TString(u"de_DE"));
}

TEST_F(RepositoryLocation, ExistingDefaultRepositoryChoosesTheDefaultLanguage) {
    // With the folder already present, en_US is stored even though LANG asks for German.
    fs::create_directories(Documents() / "Veltara Repository");
    InitializeRepositoryLocation();
    EXPECT_EQ(TSettings::GetStringValue(23, u"RepositoryLanguage"), TString(u"en_US"));
}

TEST_F(RepositoryLocation, RootOptionWinsOverTheStoredFolder) {
    // No root option is set yet, so the stored folder is used in place of the default and is
    // created on the way.
    TSettings::SetStringValue(5, u"Repository", Text(m_dir / "stored"));
    InitializeRepositoryLocation();
    EXPECT_EQ(m_config->GetUserRepositoryDir(), Text(m_dir / "stored"));
    EXPECT_TRUE(fs::is_directory(m_dir / "stored"));

    AppOptions options;
    // The stored folder stays in the settings, so the second run really has to choose between the
    // two.
    options.SetOptionValue(u"root", Text(m_dir / "explicit"));
    m_config->SetAppOptions(options);
    InitializeRepositoryLocation();
    EXPECT_EQ(m_config->GetUserRepositoryDir(), Text(m_dir / "explicit"));
}

TEST_F(RepositoryLocation, WithoutDocumentsFolderTheRepositoryStaysUnknown) {
    // HOME is a regular file: no documents folder can be made below it.
    m_dir.WriteFile("home", "not a folder");
    // A stored language that differs from LANG lets the checks below tell which of the two was
    // used.
    TSettings::SetStringValue(23, u"RepositoryLanguage", u"fr_FR");
    LogCapture log;
    InitializeRepositoryLocation();
    EXPECT_TRUE(m_config->GetUserRepositoryDir().empty());
    EXPECT_TRUE(log.Contains(u"Could not find user's documents directory."));
    // The closest language of the user replaces the stored one for this run only.
    TPath documents;
    TString language;
    // The result is false because there is no documents folder, but the language is filled in all
    // the same.
    EXPECT_FALSE(FindRepositoryLanguage(documents, language));
    EXPECT_EQ(language, TString(u"de_DE"));
    // The setting still holds fr_FR, so de_DE was not written back.
    EXPECT_EQ(TSettings::GetStringValue(23, u"RepositoryLanguage"), TString(u"fr_FR"));
}

TEST_F(RepositoryLocation, RecentFilesMoveOnlyWhenTheyLayInThePreviousRepository) {
    m_config->SetUserRepositoryDir(Text(m_dir / "old"));
    // This folder lies inside the old repository, so its part below the repository is kept:
    // "old/Recent/" becomes "new/Recent", without the closing slash.
    RecentFileList::SetFolder(Text(m_dir / "old/Recent/"));
    TSettings::SetStringValue(5, u"Repository", Text(m_dir / "new"));
    InitializeRepositoryLocation();
    EXPECT_EQ(RecentFileList::GetFolder(), Text(m_dir / "new/Recent"));

    // The previous repository is now "new", and this folder is outside it, so the move to "third"
    // must leave it alone.
    RecentFileList::SetFolder(Text(m_dir / "elsewhere"));
    TSettings::SetStringValue(5, u"Repository", Text(m_dir / "third"));
    InitializeRepositoryLocation();
    EXPECT_EQ(RecentFileList::GetFolder(), Text(m_dir / "elsewhere"));
    // The folder is static state that would otherwise carry over into later tests.
    RecentFileList::SetFolder(TString());
}

TEST_F(RepositoryLocation, DefaultContentOfTheInstallationIsCopiedWhenPresent) {
    InitializeRepositoryLocation(); // no "defaults" folder: nothing happens
    // The path below "defaults" is kept in the repository. The first call has already created the
    // repository folder, so the copy must also work into an existing one.
    m_dir.WriteFile("install/defaults/Styles/s.txt", "style");
    InitializeRepositoryLocation();
    EXPECT_TRUE(fs::exists(Documents() / "Veltara Repository/Styles/s.txt"));
}

TEST_F(RepositoryLocation, TheApplicationConfigurationStartSetsTheProgramsValues) {
    AppConfigStartable startable;
    startable.Start();
    EXPECT_EQ(m_config->GetBuildType(), 1);
    EXPECT_FALSE(m_config->GetTestMode());
    EXPECT_TRUE(m_config->GetUseProxyCredential());
    EXPECT_FALSE(m_config->GetIsInteractive());
    EXPECT_EQ(m_config->GetProductEdition(), 7);
    // Only the end is compared, because the part before it depends on where the program runs.
    EXPECT_TRUE(m_config->GetVeltaraSupportPath().endsWith(u"/../../../veltara-support/"));
    // Nothing else in this test sets the folder, so Start must have chosen the repository as well.
    EXPECT_EQ(m_config->GetUserRepositoryDir(), Text(Documents() / "Veltara Repository"));
    startable.Stop();
}

} // namespace
} // namespace DataSync
