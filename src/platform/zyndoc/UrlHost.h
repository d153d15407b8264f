#pragma once
// The scheme and host of a URL as libcurl reads it, and the hosts plain HTTP may carry credentials to.
// The rule every HTTPS request of the program keeps (the server connection and the service's REST
// client): credentials go over HTTPS, or over HTTP to this machine alone.

#include <string>

struct UrlParts {
    // Lower case.
    std::string scheme;
    std::string host;
};

// Empty parts for a URL libcurl cannot read.
UrlParts ParseUrlParts(const std::string& url);

// True for "localhost" (any case), 127.0.0.0/8 and ::1 (with or without brackets).
bool IsLoopbackHost(const std::string& host);
