#pragma once
// What the sync client offers the installer and the upgrader: install and uninstall, stopping and
// restarting the running client around an upgrade, and the start at log-on.

namespace DataSync {

class IInstallationHandler {
public:
    virtual void Install() = 0;
    virtual void Uninstall() = 0;
    virtual void PreUpgrade() = 0;
    // True when the running client was started again.
    virtual bool PostUpgrade() = 0;
    virtual void EnableAutoStart() = 0;
    virtual void DisableAutoStart() = 0;

protected:
    // Not deleted through the interface: its implementers are held by their own type.
    ~IInstallationHandler() = default;
};

} // namespace DataSync
