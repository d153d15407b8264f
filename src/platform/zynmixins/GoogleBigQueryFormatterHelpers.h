#pragma once
// The attributes of BigQuery connections that are secrets: written to no document without secure information
// and compared in no normalised connection.

#include "platform/zyncore/TString.h"

#include <vector>

struct GoogleBigQueryFormatterHelpers {
    // Refresh token, client id, client secret and access token.
    static const std::vector<TString>& GetSecretKeys();
};
