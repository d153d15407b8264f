#pragma once
// Base of the notifications the client's components post (refreshes, downloads, connectivity,
// sign-out); each kind hands itself to one operation of the notification handler.

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace DataSync {

class IDataSyncNotificationHandler;

class DataSyncNotification {
public:
    // Stamped with the current UTC time in whole seconds.
    DataSyncNotification();
    virtual ~DataSyncNotification();

    virtual void Dispatch(IDataSyncNotificationHandler& handler) = 0;

    const boost::posix_time::ptime& GetCreationTime() const { return creationTime; }

private:
    boost::posix_time::ptime creationTime;
};

} // namespace DataSync
