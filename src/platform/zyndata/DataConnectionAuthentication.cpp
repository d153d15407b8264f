/*
 * Answers three authentication questions by looking up a connector class in static registries. An
 * unregistered class counts as needing credentials, but as neither using integrated authentication
 * nor having to impersonate.
 */
#include "platform/zyndata/DataConnectionAuthentication.h"

#include "platform/zyndata/DataConnection.h"

Registry<bool> DataConnectionAuthentication::sAuthRequired;
Registry<TString> DataConnectionAuthentication::sIntegratedAuthAttrs;
Registry<DataConnectionAuthentication::ImpersonationValidator>
    DataConnectionAuthentication::sMustImpersonateValidators;

bool DataConnectionAuthentication::IsAuthRequired(const TString& classAttr) {
    const bool* required = sAuthRequired.Find(classAttr);
    return !required || *required;
}

bool DataConnectionAuthentication::UsesIntegratedAuth(const ConnectionAttributes& attrs) {
    const TString* value = sIntegratedAuthAttrs.Find(LookupString(attrs, TString(DataConnection::attrClass)));
    // An empty registered value never matches, so a connection with an empty authentication
    // attribute is not taken for an integrated one.
    return value && !value->empty() &&
           LookupString(attrs, TString(DataConnection::attrAuthentication)) == *value;
}

bool DataConnectionAuthentication::MustImpersonate(const ConnectionAttributes& attrs) {
    const ImpersonationValidator* validator =
        sMustImpersonateValidators.Find(LookupString(attrs, TString(DataConnection::attrClass)));
    return validator && *validator && (*validator)(attrs);
}
