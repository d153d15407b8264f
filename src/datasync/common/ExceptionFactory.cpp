/*
 * Turns a catalogue message and its arguments into the final text, writing it to the log before
 * the caller receives it.
 */
#include "datasync/common/ExceptionFactory.h"

#include "platform/zyncore/Log.h"

namespace DataSync {

ExceptionFactory::~ExceptionFactory() = default;

TString ExceptionFactory::FormatAndLog(const IDataSyncMessages& messages, int messageId,
                                       const std::vector<TString>& arguments) {
    TString text = messages.FormatMessage(messageId, arguments);
    LogMessage(kLogSeverity, text);
    return text;
}

} // namespace DataSync
