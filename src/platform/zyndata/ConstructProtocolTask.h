#pragma once
// Runs a protocol creator, on a worker thread when asked (so a slow connect does not hold the
// caller's thread state) or inline. The creator's exceptions reach the caller unchanged; a null
// protocol is a connect failure.

#include "platform/zyndata/Protocol.h"

class ConstructProtocolTask {
public:
    static ProtocolRef NewProtocol(Protocol::Creator creator, const ConnectionAttributes& attrs,
                                   bool onThread);
};
