#pragma once
// A connection that can tell when the data on its server last changed (a cube server, a workbook on
// a server). Connectors whose connections know it derive from it next to their connection base.

#include "platform/zyncore/DateTime.h"

class ServerLastUpdateSource {
public:
    virtual ~ServerLastUpdateSource() = default;
    // May raise a VeltaraException when the server cannot be asked.
    virtual DateTime GetServerLastUpdate() const = 0;
};
