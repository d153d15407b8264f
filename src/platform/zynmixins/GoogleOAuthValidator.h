#pragma once
// The OAuth client flavour of a Google connection (attribute "oauth-client"): "desktop" for the
// signed-in desktop user, "server" for a server's own client, "server-custom" for a client the
// connection names itself. This build carries no OAuth client of its own.

#include "platform/zyndata/ConnectionAttributes.h"

#include <string_view>

class GoogleOAuthValidator {
public:
    static constexpr std::u16string_view attrOAuthClient = u"oauth-client";
    static constexpr std::u16string_view attrClientId = u"CLIENTID";
    static constexpr std::u16string_view valueDesktop = u"desktop";
    static constexpr std::u16string_view valueServer = u"server";
    static constexpr std::u16string_view valueServerCustom = u"server-custom";

    // Keeps a known flavour; otherwise "server-custom" when the connection names a client id, else
    // "desktop".
    static void ReconcileOAuthFlavor(ConnectionAttributes& attrs);
};
