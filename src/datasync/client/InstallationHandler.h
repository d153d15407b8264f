#pragma once
// Carries out the installer's and the upgrader's steps: the product's registry keys, removing the
// configuration and the login with the last installed version, stopping and restarting the running
// client around an upgrade, and its start at log-on. Each step line is printed and logged.

#include "datasync/client/IInstallationHandler.h"
#include "platform/zyncore/TString.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace DataSync {

class IClientRegistrationHandler;

// The names of the installed versions (subkeys of the product key); empty without a product key.
std::shared_ptr<std::vector<TString>> GetInstalledVersions();

class InstallationHandler : public IInstallationHandler {
public:
    // The companion program's path is found here; a failure raises ProcessException.
    explicit InstallationHandler(std::shared_ptr<IClientRegistrationHandler> registrationHandler);
    InstallationHandler(const InstallationHandler&) = delete;
    InstallationHandler& operator=(const InstallationHandler&) = delete;

    // Needs elevation; stops at the first failure, keeping what was created.
    void Install() override;
    // Runs every step whatever fails before it, then raises category 17, message 111 with all the
    // failures. The configuration and the login go only with the last installed version.
    void Uninstall() override;
    // Ends a running client of this installation.
    void PreUpgrade() override;
    // Starts the companion program when auto start points at it.
    bool PostUpgrade() override;
    // The current user's Run entry for the companion program; needs no elevation.
    void EnableAutoStart() override;
    void DisableAutoStart() override;
    virtual ~InstallationHandler();

    // Whether the Run entry names this installation's companion program (letter case aside); the
    // reason is printed.
    bool IsAutoStartEnabled() const;

    const std::filesystem::path& GetProgramPath() const { return m_programPath; }

private:
    // Writes the text to standard output with a line end, then logs it.
    static void PrintAndLog(int severity, const TString& text);

    std::shared_ptr<IClientRegistrationHandler> m_registrationHandler;
    std::filesystem::path m_programPath;
};

} // namespace DataSync
