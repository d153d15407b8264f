#pragma once
// The server authenticator of a program without dialogs: a sign-in uses the credentials it is given
// and fails without them; nothing is ever asked.

#include "platform/zyndoc/CrewbaseAuthenticator.h"

class NoDlgCrewbaseAuthenticator : public CrewbaseAuthenticator {
public:
    // Raises VeltaraException when no credentials or no user name are given.
    RefCntPtr<CrewbaseCredentials> Authenticate(const CrewbaseAuthInfo& info,
                                                const RefCntPtr<CrewbaseCredentials>& given,
                                                bool noDialog) override;
};
