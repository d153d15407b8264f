#pragma once
// What the sync client offers for signing a client in to the service and out again, and for the
// user's login information and sites.

#include <memory>

namespace DataSync {

class ClientLoginInformation;
class ClientSettings;
class SiteCollection;

class IClientRegistrationHandler {
public:
    virtual void LoginClient(const ClientSettings& clientSettings) = 0;
    virtual void LogoutClient() = 0;
    virtual void ForceLogoutClient() = 0;
    virtual bool IsClientLoggedIn() = 0;
    virtual void SetUserCredentials(std::unique_ptr<ClientLoginInformation> loginInformation) = 0;
    virtual void ValidateUserCredentials(std::unique_ptr<ClientLoginInformation> loginInformation) = 0;
    // Empty when no client is signed in.
    virtual std::shared_ptr<ClientSettings> GetClientSettings() = 0;
    virtual std::shared_ptr<SiteCollection>
    GetSites(std::unique_ptr<ClientLoginInformation> loginInformation) = 0;

protected:
    // Not deleted through the interface: its implementers are held by their own type.
    ~IClientRegistrationHandler() = default;
};

} // namespace DataSync
