#pragma once
// The desktop registration of data sources: the platform's own connection classes (Access, Excel,
// Excel direct, text file, text scan, Netezza, OData, generic ODBC), then, through RegisterAll, the
// program's extra registrar with every connector of the build.

#include "platform/zyndata/RegisterDataSources.h"

class RegisterDesktopDataSources : public RegisterDataSources {
public:
    RegisterDesktopDataSources() = default;

protected:
    // Each platform class is known and registered; making one of its connections raises
    // DataSourceException (unsupported platform) naming the class: none of them is available here.
    void RegisterPlatform() override;
};
