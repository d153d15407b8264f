#pragma once
// Defaults a Salesforce connection takes when its document predates them.

#include "platform/zyncore/TString.h"

class SalesforceMigrationHelpers {
public:
    // The API version of connections that name none.
    static TString GetSalesforceAPIVersionDefault() { return u"41.0"; }
};
