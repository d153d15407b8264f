/*
 * Settings reach the program here by three routes: options from the environment or platform.ini,
 * feature flags from an option string, and the AppConfig singleton. Options are looked up in the
 * environment first, then the file, then the default given by the caller. Flags and AppConfig are
 * process-wide state, so tests hold a scope object while changing them, and the scope puts the
 * earlier values back when it ends. Environment changes go through ScopedEnv for the same reason.
 */
#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/FeatureFlags.h"
#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/Options.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/FeatureFlagsScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Points the options file at a private folder and writes it.
struct OptionsFile {
    // Members are destroyed in reverse order, so env goes before dir and the variable stops
    // pointing at the folder while the folder object still exists. Swapping the two declarations
    // would reverse that.
    TempDir dir;
    ScopedEnv env;
    explicit OptionsFile(const std::string& content) {
        env.Set("XDG_CONFIG_HOME", dir.Path().string());
        dir.WriteFile("ZynOnlineSyncClient/platform.ini", content);
    }
};

} // namespace

TEST(Options, EnvironmentOverridesTheFileAndBadValuesFallBack) {
    OptionsFile file("[options]\n; comment\nFormatStringQueryTimeout = 90\nDataRefreshReconnect=yes\n"
                     "Broken=12abc\nDataserverTempTablesEnabled=on\n");
    // Both variables are cleared first because the environment wins over the file, and a value set
    // on the developer's machine would otherwise hide the one under test.
    ScopedEnv env;
    env.Unset("ZYN_OPTION_FormatStringQueryTimeout").Unset("ZYN_OPTION_DataRefreshReconnect");
    // The spaces around "=" in the file are not part of the value, and the next line shows that
    // option names are matched without regard to case.
    EXPECT_EQ(OptionInt(u"FormatStringQueryTimeout", 60).Get(), 90);
    EXPECT_EQ(OptionInt(u"formatstringquerytimeout", 60).Get(), 90);
    EXPECT_TRUE(OptionSwitch(u"DataRefreshReconnect").Get());
    EXPECT_FALSE(OptionSwitch(u"DisableDataServerLowestQueryTs").Get());
    EXPECT_TRUE(veltara::appoptions::DataserverTempTablesEnabled());
    EXPECT_FALSE(veltara::appoptions::DataserverTempTablesAPIEnabled());

    // The file still says 90 and yes. Options built after this point see the new environment
    // values with no reload, and "0" turns the switch off although the file turns it on.
    env.Set("ZYN_OPTION_FormatStringQueryTimeout", "15").Set("ZYN_OPTION_DataRefreshReconnect", "0");
    EXPECT_EQ(OptionInt(u"FormatStringQueryTimeout", 60), 15);
    EXPECT_FALSE(OptionSwitch(u"DataRefreshReconnect"));

    LogCapture capture;
    // "12abc" is not cut down to 12: the whole value is refused, the default 7 is used, and the
    // log names the option.
    EXPECT_EQ(OptionInt(u"Broken", 7).Get(), 7);
    EXPECT_TRUE(capture.Contains(u"Broken"));
    env.Set("ZYN_OPTION_DataRefreshReconnect", "maybe");
    EXPECT_TRUE(OptionSwitch(u"DataRefreshReconnect", true).Get());
}

TEST(Options, MissingFileGivesDefaults) {
    TempDir dir;
    // The folder is real but holds no platform.ini, so each option falls through to its default.
    ScopedEnv env("XDG_CONFIG_HOME", dir.Path().string());
    EXPECT_EQ(OptionInt(u"FormatStringQueryTimeout", 60).Get(), 60);
    EXPECT_FALSE(OptionSwitch(u"DataRefreshReconnect").Get());
    EXPECT_EQ(GetPlatformOptionsFile().Compare(TPath(dir.Path()) / u"ZynOnlineSyncClient/platform.ini"), 0);
}

TEST(FeatureFlags, OffByDefaultAndSetByTheOptionString) {
    FeatureFlagsScope scope;
    // A leading plus or a bare number turns a flag on, a minus turns it off, and the space after a
    // comma is ignored.
    ScopedEnv env("ZYN_OPTION_FeatureFlags", "+119, -88,14");
    FeatureFlags& flags = FeatureFlags::Get();
    // The flags object keeps its state between calls, so a changed variable takes effect only
    // after Reload.
    flags.Reload();
    EXPECT_TRUE(flags.IsOn(119));
    EXPECT_TRUE(flags.IsOn(14));
    EXPECT_FALSE(flags.IsOn(88));
    EXPECT_FALSE(flags.IsOn(15));

    LogCapture capture;
    // A bad entry makes the result false but does not undo or stop the others: 88 goes on and 14
    // goes off although "x91" lies between them.
    EXPECT_FALSE(flags.ApplyOptionString(u"+88,x91,-14,+"));
    EXPECT_TRUE(flags.IsOn(88));
    EXPECT_FALSE(flags.IsOn(14));
    EXPECT_FALSE(flags.IsOn(91));
    EXPECT_TRUE(capture.Contains(u"x91"));

    env.Unset("ZYN_OPTION_FeatureFlags");
    // Flag 88 was switched on by ApplyOptionString, not by the variable. The empty set afterwards
    // shows that Reload starts afresh and does not merge into the present state.
    flags.Reload();
    EXPECT_TRUE(flags.GetOnFlags().empty());
}

TEST(FeatureFlags, ScopeRestoresWhatTestsSet) {
    // Clears the flags before the scope is opened, so the state to be restored is known to be
    // empty.
    FeatureFlags::Get().SetOnFlags({});
    {
        FeatureFlagsScope scope;
        scope.Set(119, true).Set(86, true);
        EXPECT_TRUE(FeatureFlags::Get().IsOn(119));
    }
    EXPECT_FALSE(FeatureFlags::Get().IsOn(119));
    EXPECT_FALSE(FeatureFlags::Get().IsOn(86));
}

TEST(AppConfig, ScopeRestoresEverySettingIncludingCredentials) {
    AppConfig& config = AppConfig::GetInstance();
    // The values are read before the scope exists and compared after it ends, so the test does not
    // depend on what the process was configured with.
    const int edition = config.GetProductEdition();
    const bool testMode = config.GetTestMode();
    const TString repo = config.GetUserRepositoryDir();
    const TString user = config.GetProxyUsername();
    {
        AppConfigScope scope;
        scope->SetProductEdition(4);
        // Negating the current value guarantees a real change, whichever way the setting stood.
        scope->SetTestMode(!testMode);
        scope->SetUserRepositoryDir(u"/tmp/repo");
        scope->SetProxyUsername(u"proxy-user");
        scope->SetProxyPassword(u"S3cr3t!");
        scope->SetAppOptions(AppOptions(AppOptions::Map{
            {u"Root", u"/data"}
        }));
        scope->SetCubeDenormPartitionWorkers(3);
        // Values written through the scope are read back through config, which shows that both
        // refer to the same singleton.
        EXPECT_EQ(config.GetProductEdition(), 4);
        EXPECT_EQ(config.GetProxyPassword(), u"S3cr3t!");
        // Option names match without regard to case, and an option that is not there reads as an
        // empty string.
        EXPECT_EQ(config.GetAppOptions().GetOptionValue(u"root"), u"/data");
        EXPECT_EQ(config.GetAppOptions().GetOptionValue(u"Other"), u"");
        EXPECT_EQ(config.GetCubeDenormPartitionWorkers(), 3u);
    }
    EXPECT_EQ(config.GetProductEdition(), edition);
    EXPECT_EQ(config.GetTestMode(), testMode);
    EXPECT_EQ(config.GetUserRepositoryDir(), repo);
    EXPECT_EQ(config.GetProxyUsername(), user);
    EXPECT_EQ(config.GetProxyPassword(), u"");
    EXPECT_FALSE(config.GetAppOptions().HasOption(u"Root"));
}

TEST(AppConfig, ReplacingTheProxyPasswordKeepsOnlyTheNewOne) {
    AppConfigScope scope;
    scope->SetProxyPassword(u"first-secret");
    // The second password is shorter than the first, 3 characters against 12, so anything left
    // over from the first would show up in the comparison.
    scope->SetProxyPassword(u"2nd");
    EXPECT_EQ(scope->GetProxyPassword(), u"2nd");
    scope->SetProxyPassword(u"");
    EXPECT_EQ(scope->GetProxyPassword(), u"");
}

TEST(AppConfig, DefaultFoldersFollowTheEnvironment) {
    AppConfigScope scope;
    ScopedEnv env;
    env.Set("XDG_STATE_HOME", "/var/tmp/state").Set("HOME", "/home/u");
    EXPECT_EQ(scope->LogGetDefaultDir(), u"/var/tmp/state/Veltara/Logs");
    env.Unset("XDG_STATE_HOME");
    EXPECT_EQ(scope->LogGetDefaultDir(), u"/home/u/.local/state/Veltara/Logs");
    // A variable that is set but empty counts as unset and leads to the same fallback under HOME.
    // Taking it literally would give a path starting at the root.
    env.Set("XDG_STATE_HOME", "");
    EXPECT_EQ(scope->LogGetDefaultDir(), u"/home/u/.local/state/Veltara/Logs");

    // An empty install root means it is derived: the parent of the folder holding the module. The
    // comparison uses TPath instead of plain text because the two sides are built by different
    // routes.
    scope->SetInstallRootDir(u"");
    EXPECT_EQ(TPath(scope->GetInstallRootDir()).Compare(GetModuleDirectory().Parent()), 0);
    scope->SetInstallRootDir(u"/opt/zyn");
    EXPECT_EQ(scope->GetInstallRootDir(), u"/opt/zyn");
    EXPECT_EQ(scope->GetAppTitle(), u"Veltara");
}
