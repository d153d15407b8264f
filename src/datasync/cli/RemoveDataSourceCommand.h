#pragma once
// "removeDataSource": Removes one data source from the signed-in client.

#include "datasync/cli/DataSourceCommand.h"

namespace DataSync {

class RemoveDataSourceCommand : public DataSourceCommand {
public:
    RemoveDataSourceCommand();

    TString GetHelp() const override;
    void Execute() override;
};

} // namespace DataSync
