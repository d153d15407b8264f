#pragma once
// Copies the default content of the installation into a user repository.

#include "platform/zyncore/TString.h"

class RepositoryCommandsUtils {
public:
    // Copies every folder under source (with its content) into destination. Files already present
    // are kept unless overwrite is true. Failures of single entries are logged at severity 3.
    static void CopyLocalizedSubdirs(const TString& source, const TString& destination, bool overwrite);
};
