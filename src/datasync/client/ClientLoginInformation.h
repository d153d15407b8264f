#pragma once
// The user name and password a client (or a data source) signs in with, each a secure string; both
// are wiped when the record goes.

#include "datasync/client/JsonFieldHelpers.h"
#include "datasync/client/SecureTString.h"

#include <memory>

namespace DataSync {

class ClientLoginInformation {
public:
    ClientLoginInformation(SecureTString userNameValue, SecureTString userPasswordValue);
    ClientLoginInformation(const ClientLoginInformation&) = delete;
    ClientLoginInformation& operator=(const ClientLoginInformation&) = delete;

    const TString& GetUserName() const { return *userName; }
    const TString& GetUserPassword() const { return *userPassword; }
    // An empty pointer or text raises category 0, message 151 (152 for the password) and keeps the
    // previous value; otherwise the previous string is wiped and released.
    void SetUserName(SecureTString value);
    void SetUserPassword(SecureTString value);

    // User name empty: category 0, message 151; else password empty: 152.
    void Validate() const;
    // Base64 of the UTF-8 of user name + ":" + password, for an HTTP Basic authorisation.
    TString GetBasicAuthorization() const;
    // "userName", then "userPassword".
    JsonObject ToJson() const;

private:
    // Declared in this order so the password is released first.
    SecureTString userName;
    SecureTString userPassword;
};

std::unique_ptr<ClientLoginInformation> MakeEmptyClientLoginInformation();
std::unique_ptr<ClientLoginInformation> MakeClientLoginInformation(SecureTString userName,
                                                                   SecureTString password);
// "userName" and "userPassword" are required strings (category 0, message 86).
std::unique_ptr<ClientLoginInformation> ParseClientLoginInformation(const JsonObject& object);

} // namespace DataSync
