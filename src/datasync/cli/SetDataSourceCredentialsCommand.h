#pragma once
// "setDataSourceCredentials": keeps the database credentials with which one data source is refreshed.

#include "datasync/cli/DataSourceCommand.h"

#include <memory>

namespace DataSync {

class ClientLoginInformation;

class SetDataSourceCredentialsCommand : public DataSourceCommand {
public:
    SetDataSourceCredentialsCommand();
    ~SetDataSourceCredentialsCommand() override;

    TString GetHelp() const override;
    // The data source first (55, 155), then the credentials (151, 152).
    void Validate() override;
    void Execute() override;
    // The data-source parameters, then "--user" and "--password" ("-" reads standard input).
    bool TrySetParameter(const TString& name, const TString& value) override;

    const ClientLoginInformation& GetLoginInformation() const { return *m_loginInformation; }

private:
    std::unique_ptr<ClientLoginInformation> m_loginInformation;
};

} // namespace DataSync
