/*
 * Copies the folders directly under a source into a destination, each under its own name; plain
 * files at the top level are skipped.
 */
#include "platform/zyncore/RepositoryCommandsUtils.h"

#include "platform/zyncore/Log.h"

#include <filesystem>

void RepositoryCommandsUtils::CopyLocalizedSubdirs(const TString& source, const TString& destination,
                                                   bool overwrite) {
    namespace fs = std::filesystem;
    const fs::path from(source.toUtf8());
    const fs::path to(destination.toUtf8());
    const auto options = fs::copy_options::recursive |
                         (overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing);
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory())
            continue;
        // Kept apart from ec, which ends the loop, so one failed folder does not stop the others.
        std::error_code copyError;
        // Creates the target folder but not its parents, so the destination must already exist.
        fs::copy(it->path(), to / it->path().filename(), options, copyError);
        if (copyError)
            LogMessage(3, u"Could not copy " + TString::fromUtf8(it->path().string()) + u": " +
                              TString::fromUtf8(copyError.message()));
    }
}
