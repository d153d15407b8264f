#pragma once
// The process's settings for an external statistics service, held by the process context. The sync
// client never calls such a service, so the object is only created and kept.

#include "platform/zynsys/RefCntObject.h"

class RServeConfig : public RefCntObject {};
