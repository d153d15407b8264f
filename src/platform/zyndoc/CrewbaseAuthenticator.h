#pragma once
// Supplies the credentials of a sign-in on the server: the interactive form may ask the user, the
// dialog-free one (NoDlgCrewbaseAuthenticator) only accepts the credentials it is given.

#include "platform/zyndoc/CrewbaseAuthInfo.h"
#include "platform/zyndoc/CrewbaseCredentials.h"
#include "platform/zynsys/RefCntPtr.h"

class CrewbaseAuthenticator {
public:
    virtual ~CrewbaseAuthenticator() = default;

    // The credentials to sign in with; raises VeltaraException when there are none.
    virtual RefCntPtr<CrewbaseCredentials> Authenticate(const CrewbaseAuthInfo& info,
                                                        const RefCntPtr<CrewbaseCredentials>& given,
                                                        bool noDialog) = 0;
};
