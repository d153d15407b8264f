#pragma once
// Test seam: an observer that keeps a copy of every message of one kind posted to the observables it
// was added to (a driver match, a command); messages of other kinds are ignored.

#include "platform/zyncore/IObserver.h"

#include <vector>

template <class Message> class MessageRecorder : public IObserver {
public:
    void OnNotify(const ObservableMessage& message) override {
        if (const auto* m = dynamic_cast<const Message*>(&message))
            messages.push_back(*m);
    }
    std::vector<Message> messages;
};
