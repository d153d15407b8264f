#pragma once
// "login": signs a named client in to the service on a site, with a user's credentials.

#include "datasync/cli/DataSyncCommand.h"

#include <memory>

namespace DataSync {

class ClientSettings;

class LoginClientCommand : public DataSyncCommand {
public:
    LoginClientCommand();
    ~LoginClientCommand() override;

    TString GetHelp() const override;
    // Client name, site, user name and password, the first failing check reported.
    void Validate() override;
    void Execute() override;
    // "--client", "--site" (empty gives "default"), "--user" and "--password" ("-" reads standard input).
    bool TrySetParameter(const TString& name, const TString& value) override;

    const ClientSettings& GetClientSettings() const { return *m_clientSettings; }

private:
    std::shared_ptr<ClientSettings> m_clientSettings;
};

} // namespace DataSync
