/*
 * Collects the parts of a URL unescaped and escapes them only when Build joins them, and splits or
 * checks finished URLs with one regular expression. The Add methods just store their arguments and
 * return the builder for chaining. Path and fragment segments share one joining routine, while
 * names and values of the query go straight to the component encoder.
 */
#include "datasync/client/UrlBuilder.h"

#include <regex>
#include <string>

namespace DataSync {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// A segment of dots only is escaped as a whole, so that no name ("." or "..") can climb in the path.
TString EncodePathSegment(const TString& segment) {
    // For example, ".." becomes "%2e%2e", while ".a" holds another character and goes through the
    // normal encoding with its dot kept.
    if (!segment.empty() && segment.str().find_first_not_of(u'.') == std::u16string::npos) {
        TString escaped;
        for (std::size_t i = 0; i < segment.size(); ++i)
            escaped += u"%2e";
        return escaped;
    }
    return EncodeUrlComponent(segment);
}

void AppendSegments(TString& url, const std::vector<TString>& segments) {
    for (const TString& segment : segments) {
        if (!url.empty() && !url.endsWith(u"/"))
            url += u'/';
        url += EncodePathSegment(segment);
    }
}

const std::regex& UrlPattern() {
    // Groups: 1 scheme, 2 host, 3 port, 4 path, 5 query, 6 fragment.
    static const std::regex pattern(R"((http|https)://([^/ :]+):?([^/ ]*)(/?[^ #?]*)\x3f?([^ #]*)#?([^ ]*))");
    return pattern;
}

} // namespace

// Apart from the dropped "=", the base is used as it stands, so it has to be escaped already.
UrlBuilder::UrlBuilder(const TString& baseUrl) : base(RemoveTrailingEqualsSign(baseUrl)) {}

UrlBuilder& UrlBuilder::AddPathSegment(const TString& segment) {
    pathSegments.push_back(segment);
    return *this;
}

UrlBuilder& UrlBuilder::AddQueryParameter(const TString& name, const TString& value) {
    queryParameters.emplace_back(name, value);
    return *this;
}

UrlBuilder& UrlBuilder::AddFragmentSegment(const TString& segment) {
    fragmentSegments.push_back(segment);
    return *this;
}

UrlBuilder& UrlBuilder::SetTrailingSlash() {
    trailingSlash = true;
    return *this;
}

// The order of the output is fixed as path, trailing slash, query, fragment, whatever the order of
// the calls that added them; within each list the order of adding is kept.
TString UrlBuilder::Build() const {
    TString url = base;
    AppendSegments(url, pathSegments);
    if (trailingSlash)
        url += u'/';
    if (!queryParameters.empty()) {
        url += u'?';
        bool first = true;
        for (const auto& [name, value] : queryParameters) {
            if (!first)
                url += u'&';
            first = false;
            url += EncodeUrlComponent(name);
            url += u'=';
            url += EncodeUrlComponent(value);
        }
    }
    if (!fragmentSegments.empty()) {
        if (!url.empty() && !url.endsWith(u"/"))
            url += u'/';
        url += u'#';
        AppendSegments(url, fragmentSegments);
    }
    return url;
}

TString EncodeUrlComponent(const TString& text) {
    TString encoded;
    encoded.reserve(text.size());
    for (const char c : text.toStdString()) {
        // char may be signed, and a negative value would widen to a wrong code. As unsigned bytes,
        // U+00E9 is C3 A9 and becomes "%c3%a9".
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte))
            encoded += static_cast<char16_t>(byte);
        else
            encoded += PercentEncodeCharacter(byte);
    }
    return encoded;
}

TString PercentEncodeCharacter(char16_t code) {
    // The zero fill matters for codes below 16: a line feed gives "%0a", not "%a".
    return u"%" + TString::number(static_cast<long long>(code), 16, 2, u'0');
}

bool ParseUrl(const TString& url, TString& scheme, TString& host, TString& port, TString& path,
              TString& query) {
    const std::string narrow = url.toStdString();
    std::smatch match;
    if (!std::regex_match(narrow, match, UrlPattern()))
        return false;
    // The outputs are first touched here, after the match. A part that the URL lacks becomes an
    // empty string.
    scheme = TString::fromUtf8(match.str(1));
    host = TString::fromUtf8(match.str(2));
    port = TString::fromUtf8(match.str(3));
    path = TString::fromUtf8(match.str(4));
    query = TString::fromUtf8(match.str(5));
    return true;
}

bool IsValidUrl(const TString& url) {
    TString scheme, host, port, path, query;
    return ParseUrl(url, scheme, host, port, path, query);
}

TString RemoveTrailingEqualsSign(const TString& text) {
    if (text.endsWith(u"="))
        return text.left(text.GetLength() - 1);
    return text;
}

} // namespace DataSync
