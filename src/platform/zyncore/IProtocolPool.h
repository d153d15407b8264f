#pragma once
// The session's protocol pool as the core sees it: the pool itself (ProtocolPool) belongs to the data
// layer, above this library, so a session context only keeps it alive and hands it back.

#include "platform/zynsys/RefCntObject.h"

class IProtocolPool : public RefCntObject {
public:
    ~IProtocolPool() override = default;
};
