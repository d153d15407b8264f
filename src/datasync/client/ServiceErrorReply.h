#pragma once
// The error object the service sends with a failure status: {"error": {"errorId", "message", "stack"}}.

#include "platform/zyncore/TString.h"

namespace DataSync {

struct ServiceErrorReply {
    TString errorId;
    TString message;
    TString stack;
};

// False when the text is no JSON object or has no "error" object; a member that is missing or not a
// string leaves its field empty.
bool ParseServiceErrorReply(const TString& text, ServiceErrorReply& reply);

} // namespace DataSync
