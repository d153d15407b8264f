#pragma once
// A long-lived part of the program that is started and stopped as one unit.

namespace DataSync {

class IStartable {
public:
    virtual ~IStartable() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

} // namespace DataSync
