/*
 * Settles the OAuth client attribute of a connection in place.
 */
#include "platform/zynmixins/GoogleOAuthValidator.h"

void GoogleOAuthValidator::ReconcileOAuthFlavor(ConnectionAttributes& attrs) {
    // Indexing adds an empty entry when the attribute is missing; that matches no known value, so
    // it is filled in below.
    TString& flavour = attrs[TString(attrOAuthClient)];
    for (std::u16string_view known : {valueDesktop, valueServer, valueServerCustom})
        if (flavour == TString(known))
            return;
    flavour = LookupString(attrs, TString(attrClientId)).isEmpty() ? TString(valueDesktop)
                                                                   : TString(valueServerCustom);
}
