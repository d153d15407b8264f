/*
 * Translates data-source failure types between codes and names and builds the log text of a
 * failure. The name table is indexed by the type's code, and one range check guards each lookup by
 * code. Decoding falls back to General, whereas naming writes a code outside the table as a
 * number.
 */
#include "platform/zyndata/DataSourceException.h"

#include <iterator>

namespace {

constexpr const char16_t* kTypeNames[] = {
    u"IncorrectPassword",
    u"ConnectionLost",
    u"NoDriver",
    u"UnableToConnect",
    u"General",
    u"UnsupportedOperation",
    u"ArithmeticAbort",
    u"DriverCannotConnect",
    u"TruncationOrBinding",
    u"Cancelled",
    u"ImpersonationFailure",
    u"InsufficientResources",
    u"ResultTooLarge",
    u"UnknownColumn",
    u"InvalidQuery",
    u"RowSizeLimit",
    u"OAuthFailure",
    u"DataSourceNotFound",
    u"TableNotFound",
    u"InsufficientPermissions",
    u"SchemaChanged",
    u"AuthenticationFailure",
    u"ExpiredPassword",
    u"AccessTokenFailure",
    u"InvalidAuthorization",
    u"OAuthProviderFailure",
    u"InvalidReplicationDate",
    u"UnsupportedPlatform",
    u"CustomOAuthFailure",
    u"NamingTriesExhausted",
    u"ConfigurationError",
    u"ConnectionFailure",
    u"JSFunctionUndefined",
    u"UrlDenied",
    u"PasswordRejected",
    u"DatabaseNotFound",
};
// A new type needs its name at the position of its code; this catches a wrong number of names but
// not a wrong order.
static_assert(std::size(kTypeNames) == kDataSourceExceptionTypeCount);

bool IsKnownCode(long long code) {
    return code >= 0 && code < kDataSourceExceptionTypeCount;
}

} // namespace

void DataSourceException::SetType(int type) {
    m_type =
        IsKnownCode(type) ? static_cast<DataSourceExceptionType>(type) : DataSourceExceptionType::General;
}

TString DataSourceException::GetTypeName(DataSourceExceptionType type) {
    const auto code = static_cast<long long>(type);
    if (!IsKnownCode(code))
        return TString(u"Unknown(") + TString::number(code) + u")";
    return kTypeNames[code];
}

DataSourceExceptionType DataSourceException::DecodeTypeName(const TString& name) {
    const TString text = name.trimmed();
    for (int i = 0; i < kDataSourceExceptionTypeCount; ++i)
        if (text.EqualsIgnoreCase(kTypeNames[i]))
            return static_cast<DataSourceExceptionType>(i);
    bool ok = false;
    const long long code = text.toLongLong(&ok);
    // Only the plain decimal form counts: "3" gives the type with code 3, while "03" differs from
    // the "3" written back and ends as General.
    if (ok && TString::number(code) == text && IsKnownCode(code))
        return static_cast<DataSourceExceptionType>(code);
    return DataSourceExceptionType::General;
}

TString DataSourceException::GetAttribute(const TString& name) const {
    const auto it = m_attributes.find(name);
    return it == m_attributes.end() ? TString() : it->second;
}

TString DataSourceException::CollateMessagesForLog() const {
    TString text = GetKind() + u" (type " + TString::number(GetTypeCode()) + u" " + GetTypeName() + u"): " +
                   CollateMessages();
    if (!m_query.isEmpty()) {
        // The replacements work on a copy, so GetQueryString still returns the query unchanged.
        // The pair "\r\n" goes first; the other way round, each pair would leave its "\r" behind.
        TString query = m_query;
        query.Replace(u"\r\n", u" ");
        query.Replace(u"\n", u" ");
        text += u"; query: " + query;
    }
    return text;
}
