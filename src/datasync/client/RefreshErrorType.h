#pragma once
// The service's refresh error types, their names, and the translations from the service's error codes
// and from the platform's data-source exception types.

#include "platform/zyncore/TString.h"

#include <cstdint>

namespace DataSync {

enum class RefreshErrorType : std::int32_t {
    None = 0,
    Unknown = 1,
    AccessTokenFailure = 2,
    ArithmeticAbort = 3,
    ConnectionFailure = 4,
    DatabaseNotFound = 5,
    DataSourceNotFound = 6,
    ExpiredPassword = 7,
    ImpersonationFailure = 8,
    IncorrectPassword = 9,
    InsufficientPermissions = 10,
    InsufficientResources = 11,
    InvalidAuthorizationSpecification = 12,
    InvalidReplicationDate = 13,
    JsFunctionUndefined = 14,
    MaxNamingTriesExhausted = 15,
    NoDriver = 16,
    OauthFailure = 17,
    OemBindingFailure = 18,
    OperationCanceled = 19,
    QueryCompilation = 20,
    RowSizeLimit = 21,
    SchemaChanged = 22,
    TableNotFound = 23,
    TupleLimitExceeded = 24,
    UnknownColumn = 25,
    UnsupportedPlatform = 26,
    UnsupportedOperation = 27,
    UrlDenied = 28,
};

// Exact names ("OAUTH_FAILURE"); any other text raises category 0, message 124 with the text.
RefreshErrorType RefreshErrorTypeFromText(const TString& text);
// A code outside 0 to 28 raises category 0, message 124 with "Unknown".
TString RefreshErrorTypeToText(RefreshErrorType type);
// The service's "errorServerCode"; Unknown for every code the service table does not list.
RefreshErrorType RefreshErrorTypeFromServerCode(std::int32_t serverCode);
// The platform's data-source exception type; Unknown for every type the table does not list (4 too).
RefreshErrorType LookupRefreshErrorType(std::int32_t platformType);

} // namespace DataSync
