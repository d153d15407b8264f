/*
 * Builds one text naming the operation, logs it and throws it, so the log entry and the exception
 * carry the same words.
 */
#include "datasync/client/ServerNotAvailable.h"

#include "datasync/common/DataSyncException.h"
#include "platform/zyncore/Log.h"

namespace DataSync {

void ThrowServerNotAvailable(const TString& operation) {
    const TString text = u"The operation: " + operation +
                         u" needs the connection to the Crewbase server, which is not available in this "
                         u"version of the program.";
    LogMessage(4, text);
    throw DataSyncException(11, text);
}

} // namespace DataSync
