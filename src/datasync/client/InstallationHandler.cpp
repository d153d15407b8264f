/*
 * Registers the sync client in the Windows registry, removes it again, and stops and restarts the
 * running client around an upgrade. Machine-wide keys record which versions are installed, while
 * the start at log-on is a value under the current user's Run key. Install and the upgrade steps
 * let the first exception end the operation. Uninstall instead collects client failures, carries
 * on, and throws one combined exception at the end. Whether data common to the versions is removed
 * depends on how many version keys are left.
 */
#include "datasync/client/InstallationHandler.h"

#include "datasync/client/DataSyncConfiguration.h"
#include "datasync/client/IClientRegistrationHandler.h"
#include "datasync/client/InterProcessNotification.h"
#include "datasync/client/ProcessHelpers.h"
#include "datasync/client/RegistryKey.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/startup/Logger.h"

#include <cstdio>
#include <functional>

namespace DataSync {
namespace {

constexpr char16_t kProductKeyPath[] = u"SOFTWARE\\Veltara\\Veltara Online Sync Client";
constexpr char16_t kVersionKeyPath[] = u"SOFTWARE\\Veltara\\Veltara Online Sync Client\\9.0";
constexpr char16_t kAutoStartValueName[] = u"Veltara Online Sync Client";

constexpr int kStepSeverity = 2;
constexpr int kFailureSeverity = 3;
constexpr int kUninstallCategory = 17;
constexpr int kMessageUninstallFailed = 111;

// The size check spares the upper-case copies when the lengths already differ. Only letter case is
// levelled: two spellings of one path, such as a short and a long name, count as different.
bool SamePathIgnoringCase(const TString& a, const TString& b) {
    return a.size() == b.size() && a.toUpper() == b.toUpper();
}

// The failures of the uninstall steps, reported together once every step has run.
class StepFailures {
public:
    explicit StepFailures(std::function<void(const TString&)> report) : m_report(std::move(report)) {}

    // Runs the step; a client failure is collected under the prefix, anything else propagates.
    bool Run(const TString& prefix, const std::function<void()>& step) {
        // Only DataSyncException is held back. Any other exception leaves Run, and with it the
        // whole uninstall, so the later steps do not run.
        try {
            step();
            return true;
        } catch (const DataSyncException& e) {
            m_texts.push_back(prefix + e.GetText());
            // Reports the whole list so far, not just the new entry: if step A fails and later
            // step B, the output shows "A" and then "A; B".
            m_report(Joined());
            return false;
        }
    }
    bool Any() const { return !m_texts.empty(); }
    TString Joined() const { return JoinString(m_texts, u"; "); }

private:
    std::function<void(const TString&)> m_report;
    std::vector<TString> m_texts;
};

} // namespace

// The names of the subkeys under the product key, one for each version registered there. A missing
// product key gives an empty list, not a null pointer, so callers can ask for the size at once.
std::shared_ptr<std::vector<TString>> GetInstalledVersions() {
    const RegistryKey localMachine(os::HKEY_LOCAL_MACHINE);
    if (!localMachine.HasSubKey(kProductKeyPath))
        return std::make_shared<std::vector<TString>>();
    return localMachine.OpenSubKey(kProductKeyPath)->GetSubKeyNames();
}

InstallationHandler::InstallationHandler(std::shared_ptr<IClientRegistrationHandler> registrationHandler)
    : m_registrationHandler(std::move(registrationHandler)), m_programPath(GetSyncClientProgramPath()) {}

InstallationHandler::~InstallationHandler() = default;

// Shows each step on the console as UTF-8 and writes it to the log. The flush makes the line
// visible before the step it announces begins, even if that step then blocks or fails.
void InstallationHandler::PrintAndLog(int severity, const TString& text) {
    const std::string line = text.toUtf8() + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    LogMessageWithSeverity(severity, text);
}

void InstallationHandler::Install() {
    PrintAndLog(kStepSeverity, u"Step1: Verifying that the process is elevated...");
    // Comes first because writing under HKEY_LOCAL_MACHINE normally needs elevation; an exception
    // here ends the install before any key is touched.
    VerifyElevated();

    const RegistryKey localMachine(os::HKEY_LOCAL_MACHINE);
    PrintAndLog(kStepSeverity, u"Step2: Creating the product registry key of the sync client application...");
    // Existing keys are left as they are, so installing again over the same version changes
    // nothing here.
    if (!localMachine.HasSubKey(kProductKeyPath))
        localMachine.CreateSubKey(kProductKeyPath);

    PrintAndLog(kStepSeverity,
                u"Step3: Creating the product version registry key of the sync client application...");
    if (!localMachine.HasSubKey(kVersionKeyPath))
        localMachine.CreateSubKey(kVersionKeyPath);
}

// Runs its steps in a fixed order and keeps going after a client failure, so that one broken step
// does not leave the rest of the installation behind. The caller learns of failures from a single
// exception after the last step.
void InstallationHandler::Uninstall() {
    StepFailures failures([](const TString& joined) { PrintAndLog(kFailureSeverity, joined); });

    PrintAndLog(kStepSeverity, u"Step1: Verifying that the process is elevated...");
    failures.Run(u"Failed to verify that the process of the sync client application is elevated due to the "
                 u"following error: ",
                 [] { VerifyElevated(); });

    PrintAndLog(kStepSeverity, u"Step2: Stopping the sync client application...");
    failures.Run(u"Failed to stop the sync client application due to the following error: ",
                 [] { SendInterProcessNotification(); });

    // The check and the removal form one step, so a failed check also skips the removal. An entry
    // that points to a different program counts as not enabled and therefore stays in place.
    failures.Run(
        u"Failed to disable the auto start of the sync client application due to the following error: ",
        [this] {
            PrintAndLog(kStepSeverity, u"Step3: Checking whether the auto start of the sync client "
                                       u"application is enabled...");
            if (IsAutoStartEnabled()) {
                PrintAndLog(kStepSeverity,
                            u"Step4: Disabling the auto start of the sync client application...");
                DisableAutoStart();
            }
        });

    PrintAndLog(kStepSeverity,
                u"Step5: Checking whether the sync client application is the only installed version...");
    // Stays false if the count fails, so that configuration and login are kept when it is unknown
    // whether another version still needs them.
    bool onlyVersion = false;
    failures.Run(u"Failed to check whether the sync client application is the only installed one due to the "
                 u"following error: ",
                 [&onlyVersion] { onlyVersion = GetInstalledVersions()->size() < 2; });

    PrintAndLog(kStepSeverity, u"Step6: Deleting the configuration the sync client application...");
    if (onlyVersion)
        failures.Run(
            u"Failed to delete the configuration of the sync client application due to the following "
            u"error: ",
            [] { DataSyncConfiguration::Remove(); });

    PrintAndLog(kStepSeverity, u"Step7: Forcing logout from the sync client application...");
    if (onlyVersion)
        failures.Run(u"Failed to force logout from the sync client application due to the following error: ",
                     [this] { m_registrationHandler->ForceLogoutClient(); });

    PrintAndLog(kStepSeverity, u"Step8: Deleting the version key of the sync client application...");
    // Must come after the count in Step5. With two versions installed, deleting this key first
    // would leave one name, and the configuration of the remaining version would be removed.
    failures.Run(
        u"Failed to delete the version key of the sync client application due to the following error: ",
        [] { RegistryKey(os::HKEY_LOCAL_MACHINE).DeleteSubKey(kVersionKeyPath); });

    // The exception carries the joined texts of all collected failures; the steps that succeeded
    // are not undone.
    if (failures.Any())
        throw DataSyncExceptionFactory::Instance().CreateException(
            kUninstallCategory, kMessageUninstallFailed, failures.Joined());
}

void InstallationHandler::PreUpgrade() {
    PrintAndLog(kStepSeverity, u"Step1: Stopping the process of the sync client application...");
    SendInterProcessNotification();
}

// Restarts the client only if its start at log-on is enabled for this very program path. A client
// that was running without that entry before PreUpgrade stays stopped, and the result is false.
bool InstallationHandler::PostUpgrade() {
    PrintAndLog(kStepSeverity,
                u"Step1: Checking whether the auto start of the sync client application is enabled...");
    if (!IsAutoStartEnabled())
        return false;
    PrintAndLog(kStepSeverity, u"Step2: Starting the process of the sync client application...");
    StartProcess(m_programPath);
    return true;
}

// Works per user, under HKEY_CURRENT_USER, and creates the Run key if it is missing. An existing
// value of the same name is replaced, so the entry then points to this program.
void InstallationHandler::EnableAutoStart() {
    const RegistryKey currentUser(os::HKEY_CURRENT_USER);
    const std::shared_ptr<RegistryKey> run = currentUser.HasSubKey(os::kRunKeyPath)
                                                 ? currentUser.OpenSubKey(os::kRunKeyPath)
                                                 : currentUser.CreateSubKey(os::kRunKeyPath);
    run->SetStringValue(kAutoStartValueName, PathToTString(m_programPath));
}

// Removes the value by name without comparing its path; Uninstall makes that comparison beforehand
// through IsAutoStartEnabled. A missing key or value is no error, so repeated calls do no harm.
void InstallationHandler::DisableAutoStart() {
    const RegistryKey currentUser(os::HKEY_CURRENT_USER);
    if (!currentUser.HasSubKey(os::kRunKeyPath))
        return;
    const std::shared_ptr<RegistryKey> run = currentUser.OpenSubKey(os::kRunKeyPath);
    if (run->HasValue(kAutoStartValueName))
        run->DeleteValue(kAutoStartValueName);
}

// Enabled means more than that the value exists: it must also name the running program. Each
// negative answer logs its own reason, which tells a missing key, a missing value and a different
// path apart.
bool InstallationHandler::IsAutoStartEnabled() const {
    const RegistryKey currentUser(os::HKEY_CURRENT_USER);
    if (!currentUser.HasSubKey(os::kRunKeyPath)) {
        PrintAndLog(kStepSeverity, u"Auto start is disabled because the registry key: " +
                                       TString(os::kRunKeyPath) + u" does not exist.");
        return false;
    }
    const std::shared_ptr<RegistryKey> run = currentUser.OpenSubKey(os::kRunKeyPath);
    if (!run->HasValue(kAutoStartValueName)) {
        PrintAndLog(kStepSeverity, u"Auto start is disabled because the registry key value: " +
                                       TString(kAutoStartValueName) + u" does not exist.");
        return false;
    }
    // The stored text takes the same route through a filesystem path as the program's own path, so
    // both sides are converted alike before they are compared.
    const TString registered =
        PathToTString(std::filesystem::path(run->GetStringValue(kAutoStartValueName).toUtf8()));
    const TString program = PathToTString(m_programPath);
    if (SamePathIgnoringCase(registered, program)) {
        PrintAndLog(kStepSeverity, u"Auto start is enabled.");
        return true;
    }
    PrintAndLog(kStepSeverity, u"Auto start is disabled because the registered sync client application: " +
                                   registered + u" does not match the running sync client application: " +
                                   program);
    return false;
}

} // namespace DataSync
