#pragma once
// Names of the folders of the user repository. The names do not depend on the language.

#include "platform/zyncore/TString.h"

class VeltaraRepository {
public:
    static constexpr int kRepositoryDirectory = 0;
    static constexpr int kRecentFilesDirectory = 9;

    // "Veltara Repository" for the repository itself, "Recent" for recent files; empty for other ids.
    static TString GetDirectoryName(int directoryId, const TString& language);
};
