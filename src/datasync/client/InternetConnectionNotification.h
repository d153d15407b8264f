/*
 * Carries one connection state to a handler. The state is set at construction, and Dispatch picks
 * the handler method, so a sender can post it as a plain DataSyncNotification.
 */
#pragma once
// The result of one probe of the internet connection.

#include "datasync/client/DataSyncNotification.h"
#include "datasync/client/IDataSyncNotificationHandler.h"

#include <cstdint>

namespace DataSync {

class InternetConnectionNotification : public DataSyncNotification {
public:
    // Zero means connected, so the state must be compared with these constants and not tested as a
    // truth value.
    static constexpr std::int32_t kConnected = 0;
    static constexpr std::int32_t kNotConnected = 1;

    explicit InternetConnectionNotification(std::int32_t connectionStateValue)
        : connectionState(connectionStateValue) {}

    void Dispatch(IDataSyncNotificationHandler& handler) override { handler.OnInternetConnection(*this); }

    std::int32_t GetConnectionState() const { return connectionState; }

private:
    std::int32_t connectionState;
};

} // namespace DataSync
