#pragma once
// Makes the connection of a class from its attributes through the factory the class registered.

#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zynsys/RefCntPtr.h"

class DataConnection;

class DataConnectionFactory {
public:
    // A class without a factory is a DataSourceException (unsupported platform).
    static RefCntPtr<DataConnection> CreateConnection(const ConnectionAttributes& attrs);
};
