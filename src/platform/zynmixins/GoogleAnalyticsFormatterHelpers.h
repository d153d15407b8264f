#pragma once
// The attributes of Google Analytics connections that are secrets: written to no document without secure
// information and compared in no normalised connection.

#include "platform/zyncore/TString.h"

#include <vector>

struct GoogleAnalyticsFormatterHelpers {
    // Refresh token, client id, client secret, access token and identity token.
    static const std::vector<TString>& GetSecretKeys();
};
