#pragma once
// Authentication rules by connector class: whether credentials are required, the attribute value that
// means integrated (operating-system) authentication, and whether a connection must impersonate the
// user it runs for.

#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/Registry.h"

class DataConnectionAuthentication {
public:
    using ImpersonationValidator = bool (*)(const ConnectionAttributes& attrs);

    static Registry<bool> sAuthRequired;
    static Registry<TString> sIntegratedAuthAttrs;
    static Registry<ImpersonationValidator> sMustImpersonateValidators;
    // The authentication mode that keeps the connection's own account.
    static constexpr std::u16string_view valueAuthModeAsIs = u"auth-as-is";

    // True unless the class registered false.
    static bool IsAuthRequired(const TString& classAttr);
    // Whether the attributes' authentication equals the class's integrated-authentication value.
    static bool UsesIntegratedAuth(const ConnectionAttributes& attrs);
    // The class's validator on the attributes; false when none is registered.
    static bool MustImpersonate(const ConnectionAttributes& attrs);
};
