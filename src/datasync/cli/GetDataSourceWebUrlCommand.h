#pragma once
// "getDataSourceWebUrl": Gives the web address of one data source, or of the data sources as a whole.

#include "datasync/cli/DataSourceCommand.h"

namespace DataSync {

class GetDataSourceWebUrlCommand : public DataSourceCommand {
public:
    GetDataSourceWebUrlCommand();

    TString GetHelp() const override;
    // Without a data-source name the web address of the data sources as a whole is given.
    void Validate() override;
    void Execute() override;
};

} // namespace DataSync
