#pragma once
// "getSites": lists the sites that a user may sign a client in to.

#include "datasync/cli/DataSyncCommand.h"

#include <memory>

namespace DataSync {

class ClientLoginInformation;

class GetSitesCommand : public DataSyncCommand {
public:
    GetSitesCommand();
    ~GetSitesCommand() override;

    TString GetHelp() const override;
    // Client message 151 for a missing user name, then 152 for a missing password.
    void Validate() override;
    void Execute() override;
    // "--user" and "--password" (which reads standard input for "-"); empty values are refused.
    bool TrySetParameter(const TString& name, const TString& value) override;

    // Handed over to the client by Execute.
    const ClientLoginInformation& GetLoginInformation() const { return *m_loginInformation; }

private:
    std::unique_ptr<ClientLoginInformation> m_loginInformation;
};

} // namespace DataSync
