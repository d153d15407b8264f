#pragma once
// Base of the commands that name one data source by its name and project.

#include "datasync/cli/DataSyncCommand.h"

namespace DataSync {

class DataSourceCommand : public DataSyncCommand {
public:
    DataSourceCommand(TString name, int descriptionMessageId);

    // Command message 55 for a missing data-source name, then 155 for an empty project.
    void Validate() override;
    // "--dataSource" and "--project", values taken unchanged.
    bool TrySetParameter(const TString& name, const TString& value) override;

protected:
    const TString& GetDataSourceName() const { return m_dataSourceName; }
    const TString& GetProjectName() const { return m_projectName; }
    // "<name> in project: <project>", the tail of the data-source commands' progress lines.
    TString DescribeDataSource() const;

private:
    TString m_dataSourceName;
    TString m_projectName;
};

} // namespace DataSync
