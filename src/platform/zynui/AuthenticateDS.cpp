/*
 * Reads the user name and password straight from the connection attributes, through one shared
 * instance made on first use. Both outputs are overwritten even when the result is false.
 */
#include "platform/zynui/AuthenticateDS.h"

#include "platform/zyndata/DataConnection.h"

AuthenticateDS& AuthenticateDS::GetInstance() {
    static AuthenticateDS instance;
    return instance;
}

bool AuthenticateDS::GetCredentials(const ConnectionAttributes& attrs, TString& user,
                                    TString& password) const {
    user = LookupString(attrs, TString(DataConnection::attrUsername));
    password = LookupString(attrs, TString(DataConnection::attrPassword));
    return !user.isEmpty();
}
