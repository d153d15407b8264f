#pragma once
// Base of every message posted through an Observable; an observer picks the kinds it knows by
// dynamic_cast and ignores the rest.

class ObservableMessage {
public:
    virtual ~ObservableMessage() = default;
};
