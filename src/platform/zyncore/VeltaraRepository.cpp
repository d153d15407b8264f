/*
 * Maps the two known directory ids to fixed names and leaves the language argument unused.
 */
#include "platform/zyncore/VeltaraRepository.h"

TString VeltaraRepository::GetDirectoryName(int directoryId, const TString&) {
    switch (directoryId) {
    case kRepositoryDirectory:
        return u"Veltara Repository";
    case kRecentFilesDirectory:
        return u"Recent";
    default:
        return TString();
    }
}
