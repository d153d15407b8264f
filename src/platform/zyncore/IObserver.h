#pragma once
// Receives the messages posted to an Observable it was added to, on the posting thread.

#include "platform/zyncore/ObservableMessage.h"
#include "platform/zynsys/RefCntObject.h"

class IObserver : public RefCntObject {
public:
    ~IObserver() override = default;
    virtual void OnNotify(const ObservableMessage& message) = 0;
};
