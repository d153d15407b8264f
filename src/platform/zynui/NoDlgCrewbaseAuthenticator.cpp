/*
 * Hands back the caller's own credentials object, not a copy, once it exists and has a user name;
 * the server information and the dialog flag play no part.
 */
#include "platform/zynui/NoDlgCrewbaseAuthenticator.h"

#include "platform/zyncore/VeltaraException.h"

RefCntPtr<CrewbaseCredentials>
NoDlgCrewbaseAuthenticator::Authenticate(const CrewbaseAuthInfo&, const RefCntPtr<CrewbaseCredentials>& given,
                                         bool) {
    if (!given || given->GetUserName().isEmpty())
        throw VeltaraException(u"Signing in to the Crewbase server needs a user name and password, and none "
                               u"were given; this program cannot ask for them.");
    return given;
}
