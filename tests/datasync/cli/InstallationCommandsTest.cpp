// Runs a copy of the program from a folder of its own, with registry, autostart folder and vault in a
// private tree: the installation, auto-start and upgrade commands as an administrator sees them, and
// their effect on the registry, the configuration, the login and a running client of that folder.

#include "ProgramEnvironment.h"
#include "ProgramProcess.h"
#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/RegistryKey.h"
#include "datasync/client/SecureStorage.h"
#include "datasync/client/SecureTString.h"
#include "platform/os/AutoStartEntries.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace DataSyncTests {
namespace {

namespace fs = std::filesystem;

const std::string kProduct = "Veltara Online sync client";
const std::string kExecutionFailed =
    "The " + kProduct + " command failed to execute command due to the following error: ";
constexpr int kExitFailed = 255;                    // -1 as a parent sees it
const std::string kService = "https://127.0.0.1:9"; // nothing listens: the sign-out only logs it

// The steps of an installation that succeeds. The tests add the closing line themselves, and the
// failing cases spell out the steps they get to.
const std::string kInstallSteps =
    "Step1: Verifying that the process is elevated...\n"
    "Step2: Creating the product registry key of the sync client application...\n"
    "Step3: Creating the product version registry key of the sync client "
    "application...\n";
// Has no line end because it is used in two ways: as a progress line of its own, where the caller
// adds one, and inside the final error of uninstall, where none follows.
const std::string kNotElevated =
    "Failed to verify that the process of the sync client application is elevated "
    "due to the following error: " +
    kProduct + " must be elevated.";
const std::string kAutoStartStep =
    "Step1: Checking whether the auto start of the sync client application is enabled...\n";
// The name of the registry value is written with capitals, unlike kProduct, so this text cannot be
// built from that constant.
const std::string kNoAutoStartValue =
    "Auto start is disabled because the registry key value: Veltara Online Sync Client does not exist.\n";
const std::string kUpgraded = "The " + kProduct + " upgrade was successful.\n";
const std::string kEnabled = "The " + kProduct + " will now start automatically on startup.\n";
const std::string kDisabled = "The " + kProduct + " will no longer start automatically.\n";

// Step4 is not in this text because it is printed only when auto start is enabled; the caller then
// passes it at the end of autoStart, and otherwise the numbers go from 3 to 5. afterStep1 takes
// the line printed when the elevation check fails.
std::string UninstallSteps(const std::string& autoStart, const std::string& afterStep1 = {}) {
    return "Step1: Verifying that the process is elevated...\n" + afterStep1 +
           "Step2: Stopping the sync client application...\n"
           "Step3: Checking whether the auto start of the sync client application is enabled...\n" +
           autoStart +
           "Step5: Checking whether the sync client application is the only installed version...\n"
           "Step6: Deleting the configuration the sync client application...\n"
           "Step7: Forcing logout from the sync client application...\n"
           "Step8: Deleting the version key of the sync client application...\n";
}

// A file that does not exist reads as an empty text, which lets CompanionStarts count 0 before the
// first start.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Polls for something another process does; false after about ten seconds.
template <typename Condition> bool Eventually(Condition condition) {
    for (int i = 0; i < 1000; ++i) {
        // Checked before the first pause, so a condition that already holds costs no time.
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class InstallationCommands : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "run");
        // The XDG rules want the runtime folder to be open to its owner alone.
        fs::permissions(m_root / "run", fs::perms::owner_all);
        // The commands act on the folder the program lies in, starting the companion there and
        // ending the client of that folder, so a copy is needed to keep them inside the tree.
        fs::copy_file(ZYN_PROGRAM_PATH, Program());
        // The companion program notes every start.
        const fs::path companion =
            m_root.WriteFile("bin/ZynOnlineSyncClient.exe",
                             "#!/bin/sh\necho started >> '" + (m_root / "starts").string() + "'\n");
        // The script has to be executable, or neither the program nor the autostart entry could
        // start it.
        fs::permissions(companion, fs::perms::owner_all);

        m_environment = ProgramEnvironment(m_root.Path());
        m_environment["XDG_RUNTIME_DIR"] = (m_root / "run").string();
        m_environment["ZYN_REGISTRY_LOCAL_MACHINE"] = (m_root / "machine" / "local-machine.ini").string();
        m_environment["ZYN_REGISTRY_CURRENT_USER"] = (m_root / "config" / "current-user.ini").string();
        // Makes the program take itself for elevated. These entries reach only the programs
        // started with m_environment, so a test can change one, as
        // WithoutElevationEachStepSaysWhatFailed does with "0", for its later runs.
        m_environment["ZYN_TEST_ELEVATED"] = "1";
        // This process reads and writes the same registry and vault as the program.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "ZYN_REGISTRY_LOCAL_MACHINE",
                                 "ZYN_REGISTRY_CURRENT_USER"})
            m_env.Set(name, m_environment[name]);
    }

    fs::path Program() const { return m_root / "bin" / "ZynOnlineSyncClientCmd"; }
    ProgramResult Run(const std::vector<std::string>& arguments) const {
        return RunProgram(Program(), arguments, m_environment);
    }
    fs::path AutoStartEntry() const { return m_root / "config/autostart/veltara-online-sync-client.desktop"; }
    fs::path ConfigurationFile() const {
        return m_root /
               "home/Documents/Veltara Repository/ZynOnlineSyncClient/ZynOnlineSyncClientConfiguration.txt";
    }
    // The script writes one line for each start, so the number of line ends is the number of
    // starts.
    int CompanionStarts() const {
        const std::string text = ReadFile(m_root / "starts");
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    // Looks into the registry from this process, which works on the program's registry only
    // because SetUp has put the same paths into the environment.
    static bool HasVersionKey(const TString& version) {
        return DataSync::RegistryKey(os::HKEY_LOCAL_MACHINE)
            .HasSubKey(u"SOFTWARE\\Veltara\\Veltara Online Sync Client\\" + version);
    }

    // The service of the configuration is kService; the login record is written as login would.
    void SignIn() const {
        // The login record is stored for kService, so the configuration has to name the same URL
        // for the program to find it. This run also creates the configuration file that the
        // uninstall tests look for.
        ASSERT_EQ(Run({"setServiceConnection", "--service=" + kService}).exitCode, 0);
        DataSync::ClientSettings record;
        record.SetClientName(u"agent1");
        record.SetSiteUri(u"marketing");
        record.SetLoginInformation(DataSync::MakeClientLoginInformation(
            DataSync::NewSecureTString(TString(u"alice")), DataSync::NewSecureTString(TString(u"Pa55"))));
        Storage().WriteLoginRecord(record);
        ASSERT_TRUE(Storage().HasLoginRecord());
    }
    // A new object for each check, so that the answer comes from the vault as the program left it.
    static DataSync::SecureStorage Storage() { return DataSync::SecureStorage(TString::fromUtf8(kService)); }

    // A waiter on the stop event of the folder, started from a copy in that folder.
    std::unique_ptr<ProgramProcess> StartWaiter(const fs::path& folder) const {
        fs::create_directories(folder);
        fs::copy_file(ZYN_WAITER_PATH, folder / "waiter", fs::copy_options::overwrite_existing);
        // The last but one test starts two waiters in the same folder. A ready file left by the
        // first would end the wait below before the second is ready.
        fs::remove(folder / "waiter-ready");
        auto waiter =
            std::make_unique<ProgramProcess>(folder / "waiter", std::vector<std::string>{}, m_environment);
        // The caller may send the stop only after this: a command that came before the waiter
        // listens could find nobody to stop.
        EXPECT_TRUE(Eventually([&] { return fs::exists(folder / "waiter-ready"); }));
        return waiter;
    }

    TempDir m_root{"zyninstallcli"};
    std::map<std::string, std::string> m_environment;
    // Declared last and so destroyed first, while the folder its variables point to still exists.
    ScopedEnv m_env;
};

} // namespace

TEST_F(InstallationCommands, InstallAutoStartAndUpgradeRestart) {
    ProgramResult result = Run({"install"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, kInstallSteps + "The " + kProduct + " installation was successful.\n");
    // 9.0 is the version the program registers for itself, below the key of the product.
    EXPECT_TRUE(HasVersionKey(u"9.0"));

    result = Run({"enableAutoStart"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, kEnabled);
    const std::string companion = (m_root / "bin" / "ZynOnlineSyncClient.exe").string();
    const std::string entry = ReadFile(AutoStartEntry());
    EXPECT_NE(entry.find("Type=Application\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Name=Veltara Online Sync Client\n"), std::string::npos) << entry;
    EXPECT_EQ(os::ParseAutoStartEntryCommand(entry).toUtf8(), companion);
    // What a session does at log-on: run the Exec line.
    const std::size_t exec = entry.find("Exec=") + 5;
    // exec stands just behind the five characters of "Exec=", and the substring ends before the
    // line end, so the shell gets the command alone. std::system waits for the script, so its
    // start can be counted right away.
    ASSERT_EQ(std::system(entry.substr(exec, entry.find('\n', exec) - exec).c_str()), 0);
    EXPECT_EQ(CompanionStarts(), 1);

    // After an upgrade the client is started again only if auto start is enabled, which it is at
    // this point.
    result = Run({"postUpgrade"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, kAutoStartStep +
                                 "Auto start is enabled.\n"
                                 "Step2: Starting the process of the sync client application...\n" +
                                 kUpgraded);
    // The command may return before the companion has written its line, hence the polling.
    EXPECT_TRUE(Eventually([&] { return CompanionStarts() == 2; }));

    result = Run({"disableAutoStart"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, kDisabled);
    EXPECT_FALSE(fs::exists(AutoStartEntry()));

    result = Run({"postUpgrade"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, kAutoStartStep + kNoAutoStartValue + kUpgraded);
    // Still 2: with auto start disabled, postUpgrade reports success without starting anything.
    EXPECT_EQ(CompanionStarts(), 2);
}

TEST_F(InstallationCommands, UninstallOfTheOnlyVersionRemovesConfigurationAndLogin) {
    // Gives the uninstall something to remove: a configuration, a login record, a version key and
    // an autostart entry.
    SignIn();
    ASSERT_EQ(Run({"install"}).exitCode, 0);
    ASSERT_EQ(Run({"enableAutoStart"}).exitCode, 0);
    ASSERT_TRUE(fs::exists(ConfigurationFile()));

    const ProgramResult result = Run({"uninstall"});
    // The service cannot be reached, yet the uninstall succeeds, because a failed sign-out does
    // not stop it.
    EXPECT_EQ(result.exitCode, 0);
    // Auto start is enabled here, so the text for step 3 brings the line of Step4 with it.
    EXPECT_EQ(result.output,
              UninstallSteps("Auto start is enabled.\nStep4: Disabling the auto start of the sync client "
                             "application...\n") +
                  "The " + kProduct + " was uninstalled successfully.\n");
    EXPECT_FALSE(fs::exists(ConfigurationFile()));
    EXPECT_FALSE(Storage().HasLoginRecord());
    EXPECT_FALSE(fs::exists(AutoStartEntry()));
    EXPECT_FALSE(HasVersionKey(u"9.0"));
}

TEST_F(InstallationCommands, UninstallWithAnotherVersionKeepsConfigurationAndLogin) {
    SignIn();
    ASSERT_EQ(Run({"install"}).exitCode, 0);
    // A version key of another number is all it takes for the program to see a second
    // installation; configuration and login then belong to both and have to stay.
    DataSync::RegistryKey(os::HKEY_LOCAL_MACHINE)
        .CreateSubKey(u"SOFTWARE\\Veltara\\Veltara Online Sync Client\\10.0");

    const ProgramResult result = Run({"uninstall"});
    EXPECT_EQ(result.exitCode, 0);
    // enableAutoStart has not run in this tree, so the whole Run key is missing. kNoAutoStartValue
    // is the other case, where the key exists but the value does not.
    EXPECT_EQ(result.output,
              UninstallSteps("Auto start is disabled because the registry key: "
                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run does not exist.\n") +
                  "The " + kProduct + " was uninstalled successfully.\n");
    EXPECT_TRUE(fs::exists(ConfigurationFile()));
    EXPECT_TRUE(Storage().HasLoginRecord());
    EXPECT_FALSE(HasVersionKey(u"9.0"));
    EXPECT_TRUE(HasVersionKey(u"10.0"));
}

TEST_F(InstallationCommands, WithoutElevationEachStepSaysWhatFailed) {
    // Installed while still elevated, so that there is a version key for the uninstall to delete.
    ASSERT_EQ(Run({"install"}).exitCode, 0);
    m_environment["ZYN_TEST_ELEVATED"] = "0";
    // The rows run in order on one tree. Enabling and then disabling auto start leaves the Run key
    // without its value, and that is what postUpgrade and uninstall report. install stops at the
    // failed check, while uninstall prints the error, goes through its other steps and repeats the
    // error at the end.
    struct Case {
        std::string command;
        std::string output;
        int exitCode;
    };
    // clang-format off
    const Case cases[] = {
        {"install", "Step1: Verifying that the process is elevated...\n" + kExecutionFailed + kProduct +
                        " must be elevated.",
         kExitFailed},
        {"enableAutoStart", kEnabled, 0},
        {"disableAutoStart", kDisabled, 0},
        {"preUpgrade", "Step1: Stopping the process of the sync client application...\n" + kUpgraded, 0},
        {"postUpgrade", kAutoStartStep + kNoAutoStartValue + kUpgraded, 0},
        {"uninstall",
         UninstallSteps(kNoAutoStartValue, kNotElevated + "\n") + kExecutionFailed +
             "Failed to uninstall the " + kProduct + " because: " + kNotElevated,
         kExitFailed},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ProgramResult result = Run({c.command});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.command;
        EXPECT_EQ(result.output, c.output) << c.command;
    }
    EXPECT_FALSE(HasVersionKey(u"9.0")) << "the steps after the elevation check still ran";
}

TEST_F(InstallationCommands, UpgradeAndUninstallEndTheRunningClientOfTheirFolderOnly) {
    ASSERT_EQ(Run({"install"}).exitCode, 0);
    // Started before both commands, so it has to outlive preUpgrade as well as uninstall.
    const std::unique_ptr<ProgramProcess> elsewhere = StartWaiter(m_root / "other");

    std::unique_ptr<ProgramProcess> waiter = StartWaiter(m_root / "bin");
    ASSERT_EQ(Run({"preUpgrade"}).exitCode, 0);
    // Wait returns when the waiter has ended, and the exit code of 9 tells this end from a crash
    // or a failed start.
    EXPECT_EQ(waiter->Wait().exitCode, 9);

    // The first waiter is gone, so the uninstall needs a new one to stop.
    waiter = StartWaiter(m_root / "bin");
    ASSERT_EQ(Run({"uninstall"}).exitCode, 0);
    EXPECT_EQ(waiter->Wait().exitCode, 9);

    int status = 0;
    // With WNOHANG waitpid returns at once: 0 means the child is still running, while its process
    // number would mean that it has ended.
    EXPECT_EQ(::waitpid(elsewhere->GetPid(), &status, WNOHANG), 0)
        << "a client of another folder keeps running";
}

TEST_F(InstallationCommands, RegistryFailuresCarryTheSystemsText) {
    // A plain file stands where the folder of the registry file should be, so nothing can be
    // created below it and the system answers "Not a directory".
    m_root.WriteFile("blocker", "not a folder");
    m_environment["ZYN_REGISTRY_LOCAL_MACHINE"] = (m_root / "blocker" / "local-machine.ini").string();
    const ProgramResult result = Run({"install"});
    EXPECT_EQ(result.exitCode, kExitFailed);
    // The elevation check passes, and the failure comes in step 2, so its line is the last one
    // before the error and Step3 is not printed.
    EXPECT_EQ(result.output, "Step1: Verifying that the process is elevated...\n"
                             "Step2: Creating the product registry key of the sync client application...\n" +
                                 kExecutionFailed + "Not a directory");
}

} // namespace DataSyncTests
