#pragma once
// Names of the product that the client's texts are built around.

#include <string_view>

namespace DataSync {

// The client's display name, joined into catalogue texts and the program's own lines.
inline constexpr std::u16string_view kProductDisplayName = u"Veltara Online sync client";

} // namespace DataSync
