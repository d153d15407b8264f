#pragma once
// The Access and Excel connections of the platform. Their protocols are not available on this system;
// what remains is the choice of the desktop ODBC driver for a file, which the refresh puts into a
// connection whose file it replaces.

#include "platform/zyncore/TString.h"

class AccessConnection {
public:
    // The driver for the file by its extension (any case): ".accdb" and ".mdb" files the Access
    // driver, ".xlsx", ".xlsm", ".xlsb" and ".xls" files the Excel driver; the Access driver for
    // anything else.
    static TString DriverForFile(const TString& path);
};
