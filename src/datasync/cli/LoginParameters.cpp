#include "datasync/cli/LoginParameters.h"

#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/IgnoreCase.h"
#include "datasync/cli/SecretArguments.h"
#include "datasync/client/ClientLoginInformation.h"

namespace DataSync {

bool TrySetLoginParameter(ClientLoginInformation& loginInformation, const TString& name,
                          const TString& value) {
    if (EqualsIgnoreCase(name, CommandParameters::kUser)) {
        loginInformation.SetUserName(NewSecureTString(TString(value)));
        return true;
    }
    if (EqualsIgnoreCase(name, CommandParameters::kPassword)) {
        loginInformation.SetUserPassword(NewSecureTString(ResolveSecretValue(name, value)));
        return true;
    }
    return false;
}

} // namespace DataSync
