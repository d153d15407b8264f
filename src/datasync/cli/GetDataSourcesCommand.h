#pragma once
// "getDataSources": Lists the data sources of the signed-in client.

#include "datasync/cli/DataSyncCommand.h"

namespace DataSync {

class GetDataSourcesCommand : public DataSyncCommand {
public:
    GetDataSourcesCommand();

    void Execute() override;
};

} // namespace DataSync
