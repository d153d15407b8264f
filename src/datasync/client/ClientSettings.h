#pragma once
// A signed-in client: its name at the service, the site it belongs to and the user's credentials.
// Its JSON text is what the credential store keeps.

#include "datasync/client/ClientLoginInformation.h"

#include <memory>

namespace DataSync {

class ClientSettings {
public:
    // Empty client name, the site "default" and empty credentials.
    ClientSettings();
    ClientSettings(const ClientSettings&) = delete;
    ClientSettings& operator=(const ClientSettings&) = delete;

    const TString& GetClientName() const { return clientName; }
    // An empty name raises category 0, message 6.
    void SetClientName(const TString& name);
    const TString& GetSiteUri() const { return siteUri; }
    // An empty text stores "default".
    void SetSiteUri(const TString& uri);
    // "default" in any letter case names the default site.
    bool IsDefaultSite() const;
    const ClientLoginInformation& GetLoginInformation() const { return *loginInformation; }
    ClientLoginInformation& GetLoginInformation() { return *loginInformation; }
    // Takes ownership; an empty pointer raises category 0, message 144.
    void SetLoginInformation(std::unique_ptr<ClientLoginInformation> information);

    // The first failing check, category 0: client name (6), site URI (150), user name (151), password (152).
    void Validate() const;
    // "clientName", "siteUri", "userCredentials", pretty-printed.
    TString ToJson() const;

private:
    TString clientName;
    TString siteUri;
    std::unique_ptr<ClientLoginInformation> loginInformation;
};

// Text that is no JSON object raises category 0, message 81 naming only the login record and its length
// (the text holds the password); missing members raise 86 ("userCredentials": 74); an empty client name 6.
std::shared_ptr<ClientSettings> ParseClientSettings(const TString& text);

} // namespace DataSync
