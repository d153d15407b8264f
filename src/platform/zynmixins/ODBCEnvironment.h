#pragma once
// The process's one ODBC environment (ODBC 3.80 behaviour, no driver-manager pooling).

#include "platform/zynmixins/ODBCHandle.h"

class ODBCEnvironment {
public:
    // Allocated on first use, which also switches a C locale's LC_CTYPE to C.UTF-8 so that the driver
    // manager hands UTF-8 to drivers without a wide interface. Throws DataSourceException type 2 when the
    // driver manager refuses.
    static SQLHENV Get();
};
