/*
 * Forwards to the shared DataSyncCommandMessages instance, so callers need not include the
 * catalogue's own header.
 */
#include "datasync/cli/CommandMessageText.h"

#include "datasync/common/DataSyncCommandMessages.h"

namespace DataSync {

TString FormatCommandMessage(int id, const std::vector<TString>& arguments) {
    return DataSyncCommandMessages::Instance().FormatMessage(id, arguments);
}

} // namespace DataSync
