#pragma once
// The body types a request can declare; every request of the client sends JSON.

#include "platform/zyncore/TString.h"

#include <cstdint>

namespace DataSync {

enum class ContentType : std::int32_t {
    Json = 0,
    FormUrlEncoded = 1,
    OctetStream = 2,
};

// The header value; any code other than the three raises category 0, message 122.
TString ContentTypeText(ContentType contentType);

} // namespace DataSync
