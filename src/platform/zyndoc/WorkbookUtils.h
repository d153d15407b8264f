#pragma once
// Helpers of the document layer for workbook documents.

#include "platform/zyndoc/ZyndocServices.h"
#include "platform/zynsys/RefCntPtr.h"

class WorkbookUtils {
public:
    // The document layer's services: temporary files in the platform's temporary folder, named "zyn-doc".
    static RefCntPtr<ZyndocServices> GetZyndocServices();
};
