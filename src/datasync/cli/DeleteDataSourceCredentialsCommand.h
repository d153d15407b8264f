#pragma once
// "deleteDataSourceCredentials": Deletes the saved credentials of one data source.

#include "datasync/cli/DataSourceCommand.h"

namespace DataSync {

class DeleteDataSourceCredentialsCommand : public DataSourceCommand {
public:
    DeleteDataSourceCredentialsCommand();

    TString GetHelp() const override;
    void Execute() override;
};

} // namespace DataSync
