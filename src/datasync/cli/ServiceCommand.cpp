#include "datasync/cli/ServiceCommand.h"

#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/IgnoreCase.h"
#include "datasync/common/DataSyncCommandExceptionFactory.h"

namespace DataSync {

ServiceCommand::ServiceCommand() : DataSyncCommand(CommandNames::kAsService, 9) {}

TString ServiceCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kTimeout});
}

bool ServiceCommand::TrySetParameter(const TString& name, const TString& value) {
    if (DataSyncCommand::TrySetParameter(name, value))
        return true;
    if (EqualsIgnoreCase(name, CommandParameters::kTimeout)) {
        m_timeout = boost::posix_time::seconds(value.toLongLong());
        return true;
    }
    return false;
}

void ServiceCommand::Validate() {
    if (!m_timeout.is_special() && m_timeout.is_negative())
        throw DataSyncCommandExceptionFactory::Instance().CreateException(
            16, 157, TString::number(static_cast<long long>(m_timeout.total_seconds())));
}

void ServiceCommand::Execute() {
    ThrowClientNotAvailable();
}

} // namespace DataSync
