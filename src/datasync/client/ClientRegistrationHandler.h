#pragma once
// Signs the client in to the service (registration, then the login record in the credential storage)
// and out again (unregistration, then every stored credential deleted); answers whether a client is
// signed in, replaces or tries the user's login information, and lists the user's sites.

#include "datasync/client/IClientRegistrationHandler.h"

#include <mutex>

namespace DataSync {

class DataSyncProxy;
class SecureStorage;

class ClientRegistrationHandler : public IClientRegistrationHandler {
public:
    ClientRegistrationHandler(std::shared_ptr<DataSyncProxy> restClient,
                              std::shared_ptr<SecureStorage> credentialStorage);
    ClientRegistrationHandler(const ClientRegistrationHandler&) = delete;
    ClientRegistrationHandler& operator=(const ClientRegistrationHandler&) = delete;

    // A signed-in client raises category 1, message 1 with its name, before any request.
    void LoginClient(const ClientSettings& clientSettings) override;
    // A refusal of the service propagates and keeps every credential.
    void LogoutClient() override;
    // Deletes every credential even when the service refuses (logged at severity 3); nothing without a
    // login record.
    void ForceLogoutClient() override;
    bool IsClientLoggedIn() override;
    // Replaces the login information of the stored record; the registration is not touched.
    void SetUserCredentials(std::unique_ptr<ClientLoginInformation> loginInformation) override;
    // Signs in to the server with the record and this login information; nothing is stored.
    void ValidateUserCredentials(std::unique_ptr<ClientLoginInformation> loginInformation) override;
    std::shared_ptr<ClientSettings> GetClientSettings() override;
    std::shared_ptr<SiteCollection>
    GetSites(std::unique_ptr<ClientLoginInformation> loginInformation) override;

    virtual ~ClientRegistrationHandler();

private:
    // Recursive: LoginClient asks IsClientLoggedIn while holding it. Held across network calls, so
    // registration operations never interleave within the process.
    std::recursive_mutex m_handlerMutex;
    std::shared_ptr<DataSyncProxy> m_restClient;
    std::shared_ptr<SecureStorage> m_credentialStorage;
};

} // namespace DataSync
