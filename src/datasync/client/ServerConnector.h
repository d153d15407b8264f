#pragma once
// Signs in to the Crewbase server with the signed-in client's login record and gives the server
// connection. Its dialog-free authenticator must outlive every connection it makes, so the connector
// lives as long as the operation that uses them.

#include "platform/zyndoc/CrewbaseConnection.h"
#include "platform/zynui/NoDlgCrewbaseAuthenticator.h"

#include <memory>

namespace DataSync {

class ClientSettings;
class ServiceConnectionSettings;

class ServerConnector {
public:
    // Puts the user name and password of the settings' proxy record into the application
    // configuration, where the server connection takes its proxy credentials from.
    explicit ServerConnector(std::shared_ptr<ServiceConnectionSettings> settings);
    ServerConnector(const ServerConnector&) = delete;
    ServerConnector& operator=(const ServerConnector&) = delete;

    // A platform failure raises category 11, message 66 with the failure's log text.
    CrewbaseConnectionRef SignIn(const ClientSettings& loginRecord);

private:
    NoDlgCrewbaseAuthenticator m_authenticator;
    std::shared_ptr<ServiceConnectionSettings> m_settings;
};

} // namespace DataSync
