/*
 * Translates refresh error types to and from their names, and maps two separate numberings, the
 * service's codes and the platform's exception types, onto the same enumeration. The constant
 * arrays are the single source; each is turned into a lookup map the first time a function needs
 * it, and the maps are not changed afterwards. Names and codes treat a miss differently: an
 * unknown name or type raises message 124, while an unknown code quietly becomes Unknown.
 */
#include "datasync/client/RefreshErrorType.h"

#include "datasync/common/DataSyncExceptionFactory.h"

#include <map>
#include <utility>

namespace DataSync {
namespace {

// Shared by both name conversions, which raise it with category 0.
constexpr int kMessageUnsupportedRefreshErrorType = 124;

using T = RefreshErrorType;

// One pairing of a type and its name. The same rows feed the maps for both directions, so neither
// a type nor a name may occur twice, and a new enumerator needs a row here before it can be
// converted either way.
struct Row {
    T type;
    const char16_t* name;
};

// clang-format off
constexpr Row kNames[] = {
    {T::None, u"NONE"},
    {T::Unknown, u"UNKNOWN"},
    {T::AccessTokenFailure, u"ACCESS_TOKEN_FAILURE"},
    {T::ArithmeticAbort, u"ARITMETIC_ABORT"},
    {T::ConnectionFailure, u"CONNECTION_FAILURE"},
    {T::DatabaseNotFound, u"DATABASE_NOT_FOUND"},
    {T::DataSourceNotFound, u"DATA_SOURCE_NOT_FOUND"},
    {T::ExpiredPassword, u"EXPIRED_PASSWORD"},
    {T::ImpersonationFailure, u"IMPERSONATION_FAILURE"},
    {T::IncorrectPassword, u"INCORRECT_PASSWORD"},
    {T::InsufficientPermissions, u"INSUFFICIENT_PERMISSIONS"},
    {T::InsufficientResources, u"INSUFFICIENT_RESOURCES"},
    {T::InvalidAuthorizationSpecification, u"INVALID_AUTHORIZATION_SPECIFICATION"},
    {T::InvalidReplicationDate, u"INVALID_REPLICATION_DATE"},
    {T::JsFunctionUndefined, u"JS_FUNCTION_UNDEFINED"},
    {T::MaxNamingTriesExhausted, u"MAX_NAMING_TRIES_EXHAUSTED"},
    {T::NoDriver, u"NO_DRIVER"},
    {T::OauthFailure, u"OAUTH_FAILURE"},
    {T::OemBindingFailure, u"OEM_BINDING_FAILURE"},
    {T::OperationCanceled, u"OPERATION_CANCELED"},
    {T::QueryCompilation, u"QUERY_COMPILATION"},
    {T::RowSizeLimit, u"ROW_SIZE_LIMIT"},
    {T::SchemaChanged, u"SCHEMA_CHANGED"},
    {T::TableNotFound, u"TABLE_NOT_FOUND"},
    {T::TupleLimitExceeded, u"TUPLE_LIMIT_EXCEEDED"},
    {T::UnknownColumn, u"UNKNOWN_COLUMN"},
    {T::UnsupportedPlatform, u"UNSUPPORTED_PLATFORM"},
    {T::UnsupportedOperation, u"UNSUPPORTED_OPERATION"},
    {T::UrlDenied, u"URL_DENIED"},
};

// The service's error codes; every code not listed is Unknown.
constexpr std::pair<std::int32_t, T> kServerCodes[] = {
    {1001, T::Unknown},           {2201, T::AccessTokenFailure},     {2204, T::ArithmeticAbort},
    {3001, T::ConnectionFailure}, {5021, T::DataSourceNotFound},     {2101, T::ExpiredPassword},
    {5005, T::ImpersonationFailure}, {2001, T::IncorrectPassword},   {6001, T::InsufficientPermissions},
    {5007, T::InsufficientResources}, {5009, T::InvalidAuthorizationSpecification},
    {5001, T::InvalidReplicationDate}, {5011, T::JsFunctionUndefined}, {5037, T::MaxNamingTriesExhausted},
    {7001, T::NoDriver},          {5031, T::OauthFailure},           {5013, T::OemBindingFailure},
    {5015, T::OperationCanceled}, {5029, T::QueryCompilation},       {5033, T::RowSizeLimit},
    {5035, T::SchemaChanged},     {5017, T::TableNotFound},          {5019, T::TupleLimitExceeded},
    {5027, T::UnknownColumn},     {5025, T::UnsupportedPlatform},    {5023, T::UnsupportedOperation},
    {5039, T::UrlDenied},
};

// The platform's data-source exception types; every type not listed (4 among them) is Unknown.
constexpr std::pair<std::int32_t, T> kPlatformTypes[] = {
    {23, T::AccessTokenFailure}, {6, T::ArithmeticAbort},       {1, T::ConnectionFailure},
    {3, T::ConnectionFailure},   {31, T::ConnectionFailure},    {35, T::DatabaseNotFound},
    {17, T::DataSourceNotFound}, {22, T::ExpiredPassword},      {10, T::ImpersonationFailure},
    {0, T::IncorrectPassword},   {34, T::IncorrectPassword},    {19, T::InsufficientPermissions},
    {11, T::InsufficientResources}, {24, T::InvalidAuthorizationSpecification},
    {26, T::InvalidReplicationDate}, {32, T::JsFunctionUndefined}, {29, T::MaxNamingTriesExhausted},
    {2, T::NoDriver},            {16, T::OauthFailure},         {21, T::OauthFailure},
    {25, T::OauthFailure},       {28, T::OauthFailure},         {30, T::OauthFailure},
    {8, T::OemBindingFailure},   {9, T::OperationCanceled},     {14, T::QueryCompilation},
    {15, T::RowSizeLimit},       {20, T::SchemaChanged},        {18, T::TableNotFound},
    {12, T::TupleLimitExceeded}, {13, T::UnknownColumn},        {27, T::UnsupportedPlatform},
    {5, T::UnsupportedOperation}, {33, T::UrlDenied},
};
// clang-format on

// The tables are built on first use; function-local statics make that first use safe from any thread.
const std::map<TString, T>& NameToType() {
    // Because emplace keeps an existing entry, a second row with the same name would be dropped
    // without an error.
    static const std::map<TString, T> table = [] {
        std::map<TString, T> m;
        for (const Row& row : kNames)
            m.emplace(row.name, row.type);
        return m;
    }();
    return table;
}

// The reverse of NameToType, built from the same rows, so a name written by one conversion is read
// back by the other as the same type.
const std::map<T, TString>& TypeToName() {
    static const std::map<T, TString> table = [] {
        std::map<T, TString> m;
        for (const Row& row : kNames)
            m.emplace(row.type, row.name);
        return m;
    }();
    return table;
}

// Taking the array by reference lets the compiler deduce N, so rows can be added without a count
// to maintain. Codes must be unique within one array, as the map keeps a single entry for each.
// Several codes may share a type: platform types 16, 21, 25, 28 and 30 all give OauthFailure.
template <std::size_t N>
std::map<std::int32_t, T> BuildCodeTable(const std::pair<std::int32_t, T> (&rows)[N]) {
    return std::map<std::int32_t, T>(std::begin(rows), std::end(rows));
}

// A miss is an ordinary answer here, so codes introduced later by the service or the platform do
// not raise.
T LookUpCode(const std::map<std::int32_t, T>& table, std::int32_t code) {
    const auto it = table.find(code);
    return it == table.end() ? T::Unknown : it->second;
}

} // namespace

// The lookup has no folding of letter case: "OAUTH_FAILURE" gives OauthFailure, while
// "oauth_failure" is not found and raises with that text.
RefreshErrorType RefreshErrorTypeFromText(const TString& text) {
    const auto& table = NameToType();
    const auto it = table.find(text);
    if (it == table.end())
        throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageUnsupportedRefreshErrorType,
                                                                   text);
    return it->second;
}

// A miss means a number cast to the enumeration without a matching row, such as 40. The exception
// then carries the fixed word "Unknown", not the number.
TString RefreshErrorTypeToText(RefreshErrorType type) {
    const auto& table = TypeToName();
    const auto it = table.find(type);
    if (it == table.end())
        throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageUnsupportedRefreshErrorType,
                                                                   u"Unknown");
    return it->second;
}

// Code 2001 gives IncorrectPassword. Code 1001 is listed as Unknown, the same answer an unlisted
// code such as 9999 gets, so the result does not tell the two apart. No service code leads to
// DatabaseNotFound.
RefreshErrorType RefreshErrorTypeFromServerCode(std::int32_t serverCode) {
    static const std::map<std::int32_t, T> table = BuildCodeTable(kServerCodes);
    return LookUpCode(table, serverCode);
}

// Platform types must not be passed to RefreshErrorTypeFromServerCode or the other way round: 19
// is InsufficientPermissions here but Unknown there. Zero is a real entry, IncorrectPassword, and
// does not stand for the absence of an error. RefreshEngine::TestConnection relies on this mapping
// to tell refused credentials from other failures.
RefreshErrorType LookupRefreshErrorType(std::int32_t platformType) {
    static const std::map<std::int32_t, T> table = BuildCodeTable(kPlatformTypes);
    return LookUpCode(table, platformType);
}

} // namespace DataSync
