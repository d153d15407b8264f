/*
 * Stamps a notification with the current universal time at its construction, not at dispatch.
 */
#include "datasync/client/DataSyncNotification.h"

#include "datasync/common/DateTimeTexts.h"

namespace DataSync {

DataSyncNotification::DataSyncNotification() : creationTime(CurrentUniversalTime()) {}

DataSyncNotification::~DataSyncNotification() = default;

} // namespace DataSync
