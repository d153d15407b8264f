/*
 * Reads a URL with libcurl's own parser and tests whether a host is this machine; ServerRequest
 * passes the host from the first function to the second, and libcurl's parser keeps that decision
 * in line with the later transfer.
 */
#include "platform/zyndoc/UrlHost.h"

#include <arpa/inet.h>
#include <cctype>
#include <curl/curl.h>

UrlParts ParseUrlParts(const std::string& url) {
    UrlParts parts;
    CURLU* handle = curl_url();
    if (!handle)
        return parts;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* value = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &value, 0) == CURLUE_OK && value)
            parts.scheme = value;
        curl_free(value);
        value = nullptr;
        if (curl_url_get(handle, CURLUPART_HOST, &value, 0) == CURLUE_OK && value)
            parts.host = value;
        curl_free(value);
    }
    curl_url_cleanup(handle);
    for (char& c : parts.scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return parts;
}

bool IsLoopbackHost(const std::string& host) {
    std::string name = host;
    // libcurl gives an IPv6 host as "[::1]", and inet_pton does not accept the brackets.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "localhost")
        return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, name.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, name.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}
