/*
 * Builds a new services object on each call; nothing is cached.
 */
#include "platform/zyndoc/WorkbookUtils.h"

RefCntPtr<ZyndocServices> WorkbookUtils::GetZyndocServices() {
    return MakeRefCnt<ZyndocServices>(TempFileProperties{u"zyn-doc", {}, {}});
}
