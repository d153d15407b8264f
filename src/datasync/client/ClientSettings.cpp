/*
 * Models the signed-in client and turns it into the JSON text of the login record and back. From
 * construction on the site is never empty and the login information never null, because the
 * setters replace or refuse such values; the client name starts empty and must be set before
 * Validate can pass. Both JSON directions hold the credentials in JSON objects for a while, and
 * scope guards wipe these.
 */
#include "datasync/client/ClientSettings.h"

#include "datasync/common/DataSyncExceptionFactory.h"

#include <string>

namespace DataSync {
namespace {

constexpr int kMessageNoClientName = 6;
constexpr int kMessageNoLoginInformation = 144;
constexpr int kMessageNoSiteUri = 150;

constexpr char16_t kDefaultSite[] = u"default";
const TString kClientName = u"clientName";
const TString kSiteUri = u"siteUri";
const TString kUserCredentials = u"userCredentials";

[[noreturn]] void Throw(int messageId) {
    throw DataSyncExceptionFactory::Instance().CreateException(0, messageId);
}

// Wipes the JSON object's copies of the credentials when the operation ends, on every path.
struct JsonWiper {
    JsonObject& object;
    ~JsonWiper() { WipeJsonStrings(object); }
};

} // namespace

ClientSettings::ClientSettings()
    : siteUri(kDefaultSite), loginInformation(MakeEmptyClientLoginInformation()) {}

void ClientSettings::SetClientName(const TString& name) {
    if (name.empty())
        Throw(kMessageNoClientName);
    clientName = name;
}

void ClientSettings::SetSiteUri(const TString& uri) {
    siteUri = uri.empty() ? TString(kDefaultSite) : uri;
}

bool ClientSettings::IsDefaultSite() const {
    // The stored text keeps its letter case, so comparing it directly with "default" would miss a
    // site saved as "Default".
    return siteUri.EqualsIgnoreCase(kDefaultSite);
}

void ClientSettings::SetLoginInformation(std::unique_ptr<ClientLoginInformation> information) {
    if (!information)
        Throw(kMessageNoLoginInformation);
    loginInformation = std::move(information);
}

void ClientSettings::Validate() const {
    if (clientName.empty())
        Throw(kMessageNoClientName);
    if (siteUri.empty())
        Throw(kMessageNoSiteUri);
    loginInformation->Validate();
}

TString ClientSettings::ToJson() const {
    JsonObject object = JsonObject::object();
    // Declared after the object, so it is destroyed first and wipes while the object still exists.
    JsonWiper wiper{object};
    SetJsonString(object, kClientName, clientName);
    SetJsonString(object, kSiteUri, siteUri);
    SetJsonObject(object, kUserCredentials, loginInformation->ToJson());
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw.
    std::string utf8 = object.dump(4, ' ', false, JsonObject::error_handler_t::replace);
    TString text = TString::fromUtf8(utf8);
    // Clears only the intermediate copy; the returned text still contains the password.
    ZeroBuffer(utf8.data(), utf8.size());
    return text;
}

std::shared_ptr<ClientSettings> ParseClientSettings(const TString& text) {
    JsonObject object;
    JsonWiper wiper{object};
    ParseJsonObjectOrThrow(text, object, u"login record");
    const TString name = GetRequiredJsonString(object, kClientName);
    const TString site = GetRequiredJsonString(object, kSiteUri);
    JsonObject credentials = GetRequiredJsonObject(object, kUserCredentials);
    // The credentials are a separate object from the outer one and need a guard of their own.
    JsonWiper credentialsWiper{credentials};
    auto settings = std::make_shared<ClientSettings>();
    std::unique_ptr<ClientLoginInformation> information = ParseClientLoginInformation(credentials);
    // The setters apply their own rules to stored text too: an empty name raises message 6, an
    // empty site becomes "default".
    settings->SetClientName(name);
    settings->SetSiteUri(site);
    settings->SetLoginInformation(std::move(information));
    return settings;
}

} // namespace DataSync
