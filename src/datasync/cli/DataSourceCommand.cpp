/*
 * Collects the name and project of a data source while the arguments are parsed and checks them
 * before execution.
 */
#include "datasync/cli/DataSourceCommand.h"

#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/IgnoreCase.h"
#include "datasync/common/DataSyncCommandExceptionFactory.h"

namespace DataSync {

// With "--project" left out, the project stays "default" and passes Validate; "--project="
// replaces it with an empty text and raises 155.
DataSourceCommand::DataSourceCommand(TString name, int descriptionMessageId)
    : DataSyncCommand(std::move(name), descriptionMessageId), m_projectName(kDefaultProjectName) {}

void DataSourceCommand::Validate() {
    if (m_dataSourceName.empty())
        throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 55);
    if (m_projectName.empty())
        throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 155);
}

bool DataSourceCommand::TrySetParameter(const TString& name, const TString& value) {
    // The base class is asked first; true means the parameter was taken, false leaves it to the
    // caller.
    if (DataSyncCommand::TrySetParameter(name, value))
        return true;
    if (EqualsIgnoreCase(name, CommandParameters::kDataSource)) {
        m_dataSourceName = value;
        return true;
    }
    if (EqualsIgnoreCase(name, CommandParameters::kProject)) {
        m_projectName = value;
        return true;
    }
    return false;
}

TString DataSourceCommand::DescribeDataSource() const {
    return m_dataSourceName + u" in project: " + m_projectName;
}

} // namespace DataSync
