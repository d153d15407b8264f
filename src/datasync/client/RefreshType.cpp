/*
 * Converts refresh types to and from their names, raising message 125 for anything outside the two
 * known values.
 */
#include "datasync/client/RefreshType.h"

#include "datasync/common/DataSyncExceptionFactory.h"

namespace DataSync {
namespace {

constexpr int kMessageUnsupportedRefreshType = 125;
constexpr char16_t kFull[] = u"FULL";
constexpr char16_t kIncremental[] = u"INCREMENTAL";

} // namespace

RefreshType RefreshTypeFromText(const TString& text) {
    if (text.EqualsIgnoreCase(kFull))
        return RefreshType::Full;
    if (text.EqualsIgnoreCase(kIncremental))
        return RefreshType::Incremental;
    throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageUnsupportedRefreshType, text);
}

TString RefreshTypeToText(RefreshType type) {
    switch (type) {
    case RefreshType::Full:
        return kFull;
    case RefreshType::Incremental:
        return kIncremental;
    }
    // Reached by a number cast to the type, such as 2. Leaving out a default label lets compilers
    // warn when a new enumerator has no case.
    throw DataSyncExceptionFactory::Instance().CreateException(0, kMessageUnsupportedRefreshType, u"Unknown");
}

} // namespace DataSync
