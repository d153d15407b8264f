#pragma once
// "refreshDataSource": refreshes one data source now, incrementally unless "--full" is given.

#include "datasync/cli/DataSourceCommand.h"

namespace DataSync {

class RefreshDataSourceCommand : public DataSourceCommand {
public:
    RefreshDataSourceCommand();

    TString GetHelp() const override;
    void Execute() override;
    // "--full" asks for a full refresh whatever its value.
    bool TrySetParameter(const TString& name, const TString& value) override;

    bool IsIncremental() const { return m_incremental; }

private:
    bool m_incremental = true;
};

} // namespace DataSync
