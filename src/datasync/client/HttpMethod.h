#pragma once
// The HTTP methods of the service's REST calls, by the codes the requests carry.

#include <cstdint>

namespace DataSync {

enum class HttpMethod : std::int32_t {
    POST = 0,
    PUT = 1,
    GET = 2,
    DELETE = 3,
};

} // namespace DataSync
