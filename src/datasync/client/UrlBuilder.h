#pragma once
// Composes the service's URLs from a base, path segments, query parameters and fragment segments,
// percent-encoding every component; and checks service URLs against the one URL pattern.

#include "platform/zyncore/TString.h"

#include <utility>
#include <vector>

namespace DataSync {

class UrlBuilder {
public:
    explicit UrlBuilder(const TString& baseUrl);

    // An empty segment adds no text of its own, only the separating "/".
    UrlBuilder& AddPathSegment(const TString& segment);
    UrlBuilder& AddQueryParameter(const TString& name, const TString& value);
    UrlBuilder& AddFragmentSegment(const TString& segment);
    UrlBuilder& SetTrailingSlash();

    // The builder is unchanged and may be built again.
    TString Build() const;

private:
    TString base;
    std::vector<TString> pathSegments;
    bool trailingSlash = false;
    std::vector<std::pair<TString, TString>> queryParameters;
    std::vector<TString> fragmentSegments;
};

// Unreserved ASCII (letters, digits, "-", ".", "_", "~") is copied; every other character is written as
// the "%xx" escapes of its UTF-8 bytes, in lower-case hexadecimal.
TString EncodeUrlComponent(const TString& text);

// "%" followed by the code in lower-case hexadecimal, at least two digits.
TString PercentEncodeCharacter(char16_t code);

// Matches the whole URL against the service-URL pattern; on a match fills the parts and returns true,
// otherwise leaves them as they were.
bool ParseUrl(const TString& url, TString& scheme, TString& host, TString& port, TString& path,
              TString& query);
bool IsValidUrl(const TString& url);

// Drops exactly one trailing "=".
TString RemoveTrailingEqualsSign(const TString& text);

} // namespace DataSync
