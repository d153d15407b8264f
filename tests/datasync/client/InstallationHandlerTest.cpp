#include "datasync/client/InstallationHandler.h"

#include "ClientTestSupport.h"
#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientRegistrationHandler.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/DataSyncConfiguration.h"
#include "datasync/client/DataSyncNotificationManager.h"
#include "datasync/client/DataSyncProxy.h"
#include "datasync/client/IClientRegistrationHandler.h"
#include "datasync/client/InterProcessNotification.h"
#include "datasync/client/ProcessException.h"
#include "datasync/client/ProcessHelpers.h"
#include "datasync/client/RegistryException.h"
#include "datasync/client/RegistryKey.h"
#include "datasync/client/SecureStorage.h"
#include "datasync/client/SecureTString.h"
#include "datasync/client/ServiceConnectionSettings.h"
#include "platform/os/NamedEvent.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace DataSync;
namespace fs = std::filesystem;

namespace {

constexpr char16_t kVersionKey[] = u"SOFTWARE\\Veltara\\Veltara Online Sync Client\\9.0";
constexpr char16_t kProductKey[] = u"SOFTWARE\\Veltara\\Veltara Online Sync Client";
constexpr char16_t kValueName[] = u"Veltara Online Sync Client";

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Counts forced sign-outs; can fail them as the credential store would.
class RecordingRegistration : public IClientRegistrationHandler {
public:
    void LoginClient(const ClientSettings&) override {}
    void LogoutClient() override {}
    void ForceLogoutClient() override {
        ++forcedLogouts;
        if (failWith)
            throw SecureStorageException(0, *failWith);
    }
    bool IsClientLoggedIn() override { return false; }
    void SetUserCredentials(std::unique_ptr<ClientLoginInformation>) override {}
    void ValidateUserCredentials(std::unique_ptr<ClientLoginInformation>) override {}
    std::shared_ptr<ClientSettings> GetClientSettings() override { return {}; }
    std::shared_ptr<SiteCollection> GetSites(std::unique_ptr<ClientLoginInformation>) override { return {}; }
    virtual ~RecordingRegistration() = default;

    int forcedLogouts = 0;
    std::optional<TString> failWith;
};

// Captures standard output for the life of a step.
class Output {
public:
    Output() { ::testing::internal::CaptureStdout(); }
    std::string Take() { return ::testing::internal::GetCapturedStdout(); }
};

class InstallationHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env.Set("HOME", m_root.Path().string())
            .Set("XDG_CONFIG_HOME", (m_root / "config").string())
            .Set("XDG_DATA_HOME", (m_root / "data").string())
            .Set("XDG_RUNTIME_DIR", (m_root / "run").string())
            .Set("ZYN_REGISTRY_LOCAL_MACHINE", (m_root / "machine" / "local-machine.ini").string())
            .Set("ZYN_REGISTRY_CURRENT_USER", (m_root / "user" / "current-user.ini").string())
            .Set("ZYN_TEST_ELEVATED", "1");
        fs::create_directories(m_root / "run");
        m_appConfig->SetUserRepositoryDir(TString::fromUtf8((m_root / "repo").string()));
    }

    InstallationHandler MakeHandler() { return InstallationHandler(m_registration); }

    static bool HasKey(os::HKEY root, const TString& path) { return RegistryKey(root).HasSubKey(path); }
    static void SetAutoStartValue(const TString& text) {
        RegistryKey(os::HKEY_CURRENT_USER).CreateSubKey(os::kRunKeyPath)->SetStringValue(kValueName, text);
    }
    fs::path AutoStartEntry() const {
        return m_root / "config" / "autostart" / "veltara-online-sync-client.desktop";
    }
    static fs::path ConfigurationFile() { return DataSyncConfiguration::GetConfigurationFilePath(); }

    TempDir m_root{"zyninstall"};
    ScopedEnv m_env;
    AppConfigScope m_appConfig;
    std::shared_ptr<RecordingRegistration> m_registration = std::make_shared<RecordingRegistration>();
};

const std::string kUninstallSteps[] = {
    "Step1: Verifying that the process is elevated...\n",
    "Step2: Stopping the sync client application...\n",
    "Step3: Checking whether the auto start of the sync client application is enabled...\n",
    "Step5: Checking whether the sync client application is the only installed version...\n",
    "Step6: Deleting the configuration the sync client application...\n",
    "Step7: Forcing logout from the sync client application...\n",
    "Step8: Deleting the version key of the sync client application...\n",
};

void ExpectInOrder(const std::string& output, const std::vector<std::string>& parts) {
    std::size_t from = 0;
    for (const std::string& part : parts) {
        const std::size_t at = output.find(part, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << part << "\nin:\n" << output;
        from = at + part.size();
    }
}

} // namespace

TEST_F(InstallationHandlerTest, InstallCreatesTheProductAndVersionKeysOnceElevated) {
    InstallationHandler handler = MakeHandler();
    EXPECT_EQ(handler.GetProgramPath(), GetProgramDirectory() / "ZynOnlineSyncClient.exe");
    const std::string steps = "Step1: Verifying that the process is elevated...\n"
                              "Step2: Creating the product registry key of the sync client application...\n"
                              "Step3: Creating the product version registry key of the sync client "
                              "application...\n";
    Output output;
    handler.Install();
    EXPECT_TRUE(HasKey(os::HKEY_LOCAL_MACHINE, kVersionKey));
    handler.Install();
    EXPECT_EQ(output.Take(), steps + steps) << "a second install finds both keys";
    EXPECT_EQ(*GetInstalledVersions(), std::vector<TString>{u"9.0"});
}

TEST_F(InstallationHandlerTest, InstallStopsAtTheFirstFailure) {
    {
        ScopedEnv notElevated("ZYN_TEST_ELEVATED", "0");
        Output output;
        ExpectDataSyncError([&] { MakeHandler().Install(); }, 0, 56);
        EXPECT_EQ(output.Take(), "Step1: Verifying that the process is elevated...\n");
        EXPECT_FALSE(fs::exists(m_root / "machine"));
    }

    // A regular file where the registry's folder should be: the text is the system's cause.
    m_root.WriteFile("blocker", "");
    ScopedEnv blocked("ZYN_REGISTRY_LOCAL_MACHINE", (m_root / "blocker" / "local-machine.ini").string());
    LogCapture log;
    Output output;
    try {
        MakeHandler().Install();
        ADD_FAILURE() << "no exception";
    } catch (const RegistryException& e) {
        EXPECT_EQ(e.GetCategory(), 0);
        EXPECT_EQ(e.GetText().toUtf8(), "Not a directory");
    }
    EXPECT_EQ(output.Take(), "Step1: Verifying that the process is elevated...\n"
                             "Step2: Creating the product registry key of the sync client application...\n");
    EXPECT_FALSE(log.Contains(u"Not a directory")) << "built directly, not logged";
}

TEST_F(InstallationHandlerTest, AutoStartIsTheRunEntryOfThisInstallationsProgram) {
    InstallationHandler handler = MakeHandler();
    const std::string program = handler.GetProgramPath().string();
    {
        Output output;
        handler.DisableAutoStart();
        EXPECT_FALSE(handler.IsAutoStartEnabled());
        EXPECT_EQ(output.Take(), "Auto start is disabled because the registry key: "
                                 "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run does not exist.\n");
        EXPECT_FALSE(fs::exists(m_root / "config" / "autostart")) << "disabling creates nothing";
    }
    {
        ScopedEnv notElevated("ZYN_TEST_ELEVATED", "0");
        Output output;
        handler.EnableAutoStart();
        EXPECT_EQ(output.Take(), "") << "prints nothing and needs no elevation";
    }
    EXPECT_EQ(ReadAll(AutoStartEntry()),
              "[Desktop Entry]\nType=Application\nName=Veltara Online Sync Client\nExec=\"" + program +
                  "\"\n");

    struct Case {
        std::string registered;
        bool enabled;
        std::string line;
    };
    const Case cases[] = {
        {program,                                       true,  "Auto start is enabled.\n"},
        {TString::fromUtf8(program).toUpper().toUtf8(), true,  "Auto start is enabled.\n"},
        {"/elsewhere/ZynOnlineSyncClient.exe",          false,
         "Auto start is disabled because the registered sync client application: "
         "/elsewhere/ZynOnlineSyncClient.exe"
         " does not match the running sync client application: " +
             program + "\n"                                                              },
    };
    for (const Case& c : cases) {
        SetAutoStartValue(TString::fromUtf8(c.registered));
        Output output;
        EXPECT_EQ(handler.IsAutoStartEnabled(), c.enabled) << c.registered;
        EXPECT_EQ(output.Take(), c.line);
    }
    {
        Output output;
        EXPECT_FALSE(handler.PostUpgrade()) << "auto start of another folder starts nothing";
        EXPECT_EQ(output.Take(), "Step1: Checking whether the auto start of the sync client application is "
                                 "enabled...\n" +
                                     cases[2].line);
    }

    handler.DisableAutoStart();
    EXPECT_FALSE(fs::exists(AutoStartEntry()));
    handler.DisableAutoStart();
    Output output;
    EXPECT_FALSE(handler.IsAutoStartEnabled());
    EXPECT_EQ(output.Take(), "Auto start is disabled because the registry key value: Veltara Online Sync "
                             "Client does not exist.\n");
}

TEST_F(InstallationHandlerTest, PostUpgradeStartsTheProgramThatAutoStartNames) {
    InstallationHandler handler = MakeHandler();
    handler.EnableAutoStart();
    // No companion program beside the test: the start fails with the system's cause.
    Output output;
    try {
        handler.PostUpgrade();
        ADD_FAILURE() << "no exception";
    } catch (const ProcessException& e) {
        EXPECT_EQ(e.GetText().toUtf8(),
                  "ShellExecute() failed with error code: 2, error message: No such file or "
                  "directory");
    }
    EXPECT_EQ(output.Take(),
              "Step1: Checking whether the auto start of the sync client application is enabled...\n"
              "Auto start is enabled.\n"
              "Step2: Starting the process of the sync client application...\n");
}

TEST_F(InstallationHandlerTest, UninstallOfTheOnlyVersionRemovesConfigurationLoginAndOwnKey) {
    // The real registration handler over the vault; its service is unreachable, which only gets logged.
    auto settings = std::make_shared<ServiceConnectionSettings>();
    settings->SetServiceUrl(u"https://127.0.0.1:9");
    auto storage = std::make_shared<SecureStorage>(settings->GetServiceUrl());
    ClientSettings record;
    record.SetClientName(u"agent1");
    record.SetSiteUri(u"marketing");
    record.SetLoginInformation(
        MakeClientLoginInformation(NewSecureTString(TString(u"alice")), NewSecureTString(TString(u"Pa55"))));
    storage->WriteLoginRecord(record);
    auto registration = std::make_shared<ClientRegistrationHandler>(
        std::make_shared<DataSyncProxy>(settings, std::make_shared<DataSyncNotificationManager>(
                                                      std::shared_ptr<IDataSyncNotificationHandler>())),
        storage);

    InstallationHandler handler(registration);
    handler.Install();
    handler.EnableAutoStart();
    DataSyncConfiguration::LoadOrCreate();
    ASSERT_TRUE(fs::exists(ConfigurationFile()));

    Output output;
    handler.Uninstall();
    const std::string text = output.Take();
    ExpectInOrder(text,
                  {kUninstallSteps[0], kUninstallSteps[1], kUninstallSteps[2], "Auto start is enabled.\n",
                   "Step4: Disabling the auto start of the sync client application...\n", kUninstallSteps[3],
                   kUninstallSteps[4], kUninstallSteps[5], kUninstallSteps[6]});
    EXPECT_FALSE(fs::exists(ConfigurationFile()));
    EXPECT_FALSE(storage->HasLoginRecord());
    EXPECT_FALSE(fs::exists(AutoStartEntry()));
    EXPECT_FALSE(HasKey(os::HKEY_LOCAL_MACHINE, kVersionKey));
    EXPECT_TRUE(HasKey(os::HKEY_LOCAL_MACHINE, kProductKey)) << "the product key is never deleted";
}

TEST_F(InstallationHandlerTest, UninstallWithAnotherVersionKeepsConfigurationAndLogin) {
    InstallationHandler handler = MakeHandler();
    handler.Install();
    RegistryKey(os::HKEY_LOCAL_MACHINE).CreateSubKey(TString(kProductKey) + u"\\10.0");
    DataSyncConfiguration::LoadOrCreate();

    Output output;
    handler.Uninstall();
    ExpectInOrder(output.Take(),
                  {kUninstallSteps[0], kUninstallSteps[1], kUninstallSteps[2], kUninstallSteps[3],
                   kUninstallSteps[4], kUninstallSteps[5], kUninstallSteps[6]});
    EXPECT_TRUE(fs::exists(ConfigurationFile()));
    EXPECT_EQ(m_registration->forcedLogouts, 0);
    EXPECT_FALSE(HasKey(os::HKEY_LOCAL_MACHINE, kVersionKey));
    EXPECT_EQ(*GetInstalledVersions(), std::vector<TString>{u"10.0"});
}

TEST_F(InstallationHandlerTest, UninstallWithoutProductKeyStillRemovesConfigurationAndLogin) {
    EXPECT_TRUE(GetInstalledVersions()->empty());
    DataSyncConfiguration::LoadOrCreate();
    MakeHandler().Uninstall();
    EXPECT_FALSE(fs::exists(ConfigurationFile()));
    EXPECT_EQ(m_registration->forcedLogouts, 1);
}

TEST_F(InstallationHandlerTest, UninstallRunsEveryStepAndReportsAllFailuresAtTheEnd) {
    const std::string notElevated =
        "Failed to verify that the process of the sync client application is elevated "
        "due to the following error: Veltara Online sync client must be elevated.";
    const std::string logoutFailed =
        "Failed to force logout from the sync client application due to the following error: vault broken";
    MakeHandler().Install();
    DataSyncConfiguration::LoadOrCreate();
    ScopedEnv notElevatedEnv("ZYN_TEST_ELEVATED", "0");

    {
        Output output;
        ExpectDataSyncError([&] { MakeHandler().Uninstall(); }, 17, 111, {TString::fromUtf8(notElevated)});
        ExpectInOrder(output.Take(), {kUninstallSteps[0], notElevated + "\n", kUninstallSteps[1]});
        EXPECT_FALSE(fs::exists(ConfigurationFile())) << "the other steps ran";
        EXPECT_EQ(m_registration->forcedLogouts, 1);
        EXPECT_FALSE(HasKey(os::HKEY_LOCAL_MACHINE, kVersionKey));
    }

    m_registration->failWith = u"vault broken";
    Output output;
    ExpectDataSyncError([&] { MakeHandler().Uninstall(); }, 17, 111,
                        {TString::fromUtf8(notElevated + "; " + logoutFailed)});
    ExpectInOrder(output.Take(), {notElevated + "\n", kUninstallSteps[5],
                                  notElevated + "; " + logoutFailed + "\n", kUninstallSteps[6]});
}

TEST_F(InstallationHandlerTest, UpgradeAndUninstallEndTheRunningClientOfThisFolder) {
    const TString name = GetInterProcessEventName();
    EXPECT_TRUE(name.startsWith(u"datasyncinterprocessnotificationsevent_"));
    EXPECT_TRUE(name.endsWith(u"_zynonlinesyncclient.exe"));
    EXPECT_EQ(name, name.toLower());
    EXPECT_FALSE(name.contains(u"\\") || name.contains(u"/"));

    {
        LogCapture log;
        Output output;
        MakeHandler().PreUpgrade();
        EXPECT_EQ(output.Take(), "Step1: Stopping the process of the sync client application...\n");
        EXPECT_TRUE(
            log.Contains(u"The DataSyncNotificationManager::SendInterProcessNotification is not signaling "
                         u"event: " +
                         name + u" because No such file or directory"));
    }

    // A waiter like the long-running client's: it ends its process with exit code 9 when signalled.
    const auto startWaiter = [&name] {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            auto event = os::CreateNamedEvent(name);
            (void)::write(ready[1], event ? "r" : "f", 1);
            if (event && os::WaitNamedEvent(*event) == os::kNamedEventSignalled)
                TerminateCurrentProcess();
            ::_exit(1);
        }
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        EXPECT_EQ(c, 'r');
        ::close(ready[0]);
        ::close(ready[1]);
        return pid;
    };
    const auto exitCode = [](pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    pid_t waiter = startWaiter();
    {
        Output output;
        MakeHandler().PreUpgrade();
        output.Take();
    }
    EXPECT_EQ(exitCode(waiter), 9);

    waiter = startWaiter();
    {
        Output output;
        MakeHandler().Uninstall();
        output.Take();
    }
    EXPECT_EQ(exitCode(waiter), 9);
}
