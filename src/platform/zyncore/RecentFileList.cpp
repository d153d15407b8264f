/*
 * Holds one folder text behind a mutex and offers a separate helper for trimming paths.
 */
#include "platform/zyncore/RecentFileList.h"

#include <mutex>

namespace {
std::mutex s_recentMutex;
TString s_recentFolder;
} // namespace

TString RecentFileList::GetFolder() {
    std::lock_guard lock(s_recentMutex);
    return s_recentFolder;
}

void RecentFileList::SetFolder(const TString& folder) {
    std::lock_guard lock(s_recentMutex);
    s_recentFolder = folder;
}

TString RemoveTrailingSlash(const TString& path) {
    TString result = path;
    // Stopping at one character keeps the root: "///" gives "/", "a//" gives "a".
    while (result.size() > 1 && result[result.size() - 1] == u'/')
        result.resize(result.size() - 1);
    return result;
}
