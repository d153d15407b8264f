#pragma once
// Fixed codes of the platform, by value: each named value keeps the number its callers rely on.

#include <cstdint>

// Catalogue string identifiers (LookupTStr / LookupTFmtStr). The texts live in Strings.tbl; the
// layer's own identifiers start at 90000. Named identifiers are generated from the table's
// ZYN_NAMED_STRING rows as kStr<Name>.
using StringId = std::int32_t;

enum StringIdName : StringId {
#define ZYN_STRING(id, text)
#define ZYN_NAMED_STRING(id, name, text) kStr##name = id,
#include "platform/zyncore/Strings.tbl"
#undef ZYN_STRING
#undef ZYN_NAMED_STRING
};

// Kinds of DataSourceException. The refresh error of a failed refresh is derived from these.
enum class DataSourceExceptionType : std::int32_t {
    IncorrectPassword = 0,
    ConnectionLost = 1, // the data-server channel is retried on a renewed connection
    NoDriver = 2,
    UnableToConnect = 3,
    General = 4,
    UnsupportedOperation = 5,
    ArithmeticAbort = 6,
    DriverCannotConnect = 7,
    TruncationOrBinding = 8,
    Cancelled = 9,
    ImpersonationFailure = 10,
    InsufficientResources = 11,
    ResultTooLarge = 12,
    UnknownColumn = 13,
    InvalidQuery = 14,
    RowSizeLimit = 15,
    OAuthFailure = 16,
    DataSourceNotFound = 17,
    TableNotFound = 18,
    InsufficientPermissions = 19,
    SchemaChanged = 20,
    AuthenticationFailure = 21,
    ExpiredPassword = 22,
    AccessTokenFailure = 23,
    InvalidAuthorization = 24,
    OAuthProviderFailure = 25,
    InvalidReplicationDate = 26,
    UnsupportedPlatform = 27,
    CustomOAuthFailure = 28,
    NamingTriesExhausted = 29,
    ConfigurationError = 30,
    ConnectionFailure = 31,
    JSFunctionUndefined = 32,
    UrlDenied = 33,
    PasswordRejected = 34,
    DatabaseNotFound = 35,
};

inline constexpr std::int32_t kDataSourceExceptionTypeCount = 36;
