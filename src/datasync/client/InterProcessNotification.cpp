/*
 * Builds the event name shared by the processes of one installation folder and sets that event to
 * signal a running client. The sender computes the name afresh on each call and opens the event
 * without creating it, so a missing event ends the call quietly. Failures on the way are gathered
 * under a single message number.
 */
#include "datasync/client/InterProcessNotification.h"

#include "datasync/client/LastErrorText.h"
#include "datasync/client/ProcessHelpers.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/startup/Logger.h"
#include "platform/os/NamedEvent.h"

namespace DataSync {
namespace {

constexpr int kMessageSendFailed = 95;
constexpr int kMessageSetFailed = 101;

} // namespace

TString GetInterProcessEventName() {
    TString name = u"DataSyncInterProcessNotificationsEvent";
    name += u"_";
    name += PathToTString(GetProgramDirectory()) + u"\\" + kSyncClientProgramFileName;
    // Both separator kinds become "_", so "C:\Apps\Sync" contributes "c:_apps_sync_" once the
    // result is in lower case.
    name.Replace(u"\\", u"_");
    name.Replace(u"/", u"_");
    return name.toLower();
}

void SendInterProcessNotification() {
    try {
        const TString name = GetInterProcessEventName();
        const std::shared_ptr<os::NamedEvent> event = os::OpenNamedEvent(name);
        if (!event) {
            LogInfoMessage(
                u"The DataSyncNotificationManager::SendInterProcessNotification is not signaling event: " +
                name + u" because " + GetLastErrorText());
            return;
        }
        LogInfoMessage(u"The DataSyncNotificationManager::SendInterProcessNotification signaling event: " +
                       name);
        if (!os::SetNamedEvent(*event))
            throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageSetFailed,
                                                                       GetLastErrorText());
    } catch (const DataSyncException& e) {
        // Wraps the inner text, such as that of message 101 or of a failed program path lookup, so
        // callers meet message 95.
        throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageSendFailed, e.GetText());
    }
}

} // namespace DataSync
