#pragma once
// Base of the six installation commands: each logs its progress line, calls one operation of the
// installation handler and reports its result message; none needs a signed-in client.

#include "datasync/cli/DataSyncCommand.h"

#include <functional>
#include <memory>

namespace DataSync {

class IInstallationHandler;

class InstallationCommand : public DataSyncCommand {
public:
    using Operation = std::function<void(IInstallationHandler&)>;

    void Execute() override;

protected:
    // The progress line is the given beginning, the product name and a full stop.
    InstallationCommand(TString name, int descriptionMessageId, TString progressBeginning,
                        Operation operation, int resultMessageId);

    // The sync client, which carries out the installation operations; the processing environment is up
    // while it lives.
    virtual std::shared_ptr<IInstallationHandler> CreateInstallationHandler() const;

private:
    TString m_progressLine;
    Operation m_operation;
    int m_resultMessageId;
};

} // namespace DataSync
