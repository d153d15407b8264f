#pragma once
// Receives the client's notifications, one at a time on the notification manager's thread. Every
// operation does nothing unless overridden. An operation must not post a notification itself.

namespace DataSync {

class ClientIsUnauthorizedNotification;
class ClientLogoutNotification;
class DataSourceRefreshFailedNotification;
class DataSourceRefreshFinishedNotification;
class DataSourceRefreshStartedNotification;
class DataSourcesDownloadedNotification;
class DataSyncConnectionFailedNotification;
class DataSyncConnectionSucceededNotification;
class DataSyncNotification;
class InternetConnectionNotification;

class IDataSyncNotificationHandler {
public:
    virtual ~IDataSyncNotificationHandler() = default;

    // Reached by no notification kind of the client.
    virtual void OnNotification(DataSyncNotification&) {}
    virtual void OnInternetConnection(InternetConnectionNotification&) {}
    virtual void OnDataSourcesDownloaded(DataSourcesDownloadedNotification&) {}
    virtual void OnDataSourceRefreshFailed(DataSourceRefreshFailedNotification&) {}
    virtual void OnDataSourceRefreshFinished(DataSourceRefreshFinishedNotification&) {}
    virtual void OnDataSourceRefreshStarted(DataSourceRefreshStartedNotification&) {}
    virtual void OnConnectionFailed(DataSyncConnectionFailedNotification&) {}
    virtual void OnConnectionSucceeded(DataSyncConnectionSucceededNotification&) {}
    virtual void OnClientLogout(ClientLogoutNotification&) {}
    virtual void OnClientIsUnauthorized(ClientIsUnauthorizedNotification&) {}
};

} // namespace DataSync
