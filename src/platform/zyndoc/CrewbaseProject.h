#pragma once
// A project of the server: the folder that data sources are published into.

#include "platform/zyndoc/CrewbaseObject.h"

class CrewbaseProject : public CrewbaseObject {
public:
    using CrewbaseObject::CrewbaseObject;
};
