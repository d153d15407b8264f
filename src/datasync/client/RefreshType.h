#pragma once
// The service's refresh types and their names ("FULL", "INCREMENTAL").

#include "platform/zyncore/TString.h"

#include <cstdint>

namespace DataSync {

enum class RefreshType : std::int32_t { Full = 0, Incremental = 1 };

// Without regard to letter case; any other text raises category 0, message 125 with the text.
RefreshType RefreshTypeFromText(const TString& text);
// A value other than the two raises category 0, message 125 with "Unknown".
TString RefreshTypeToText(RefreshType type);

} // namespace DataSync
