#pragma once
// The failure of every operation that needs a signed-in connection to the Crewbase server (the
// extract refresh, test connections, data-source look-ups, trusted tickets): that connection is not
// part of this program yet.

#include "platform/zyncore/TString.h"

namespace DataSync {

// Logs at severity 4 and raises category 11 naming the operation.
[[noreturn]] void ThrowServerNotAvailable(const TString& operation);

} // namespace DataSync
