#pragma once
// Addresses of PowerPivot workbooks on SharePoint: the web address of a workbook given as a UNC path.

#include "platform/zyncore/TString.h"

class PowerPivotConnectionHelpers {
public:
    // \\host\share\book.xlsx (or //host/share/book.xlsx) gives https://host/share/book.xlsx. False,
    // with the output unchanged, for a text that names no host.
    static bool UNCToHTTP(const TString& unc, TString& url);
};
