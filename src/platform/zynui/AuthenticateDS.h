#pragma once
// The data-source authenticator of a program without dialogs: the credentials of a connection are
// what its attributes hold; nothing is ever asked.

#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/ValidatingConnector.h"

class AuthenticateDS : public ValidatingConnector::Authenticator {
public:
    static AuthenticateDS& GetInstance();

    // The user name and password attributes; false when the connection holds no user name.
    bool GetCredentials(const ConnectionAttributes& attrs, TString& user, TString& password) const;

private:
    AuthenticateDS() = default;
};
