#pragma once
// The folder of the recent-file list. The program keeps no recent files of its own, so the folder is
// held for the life of the process only; it starts empty.

#include "platform/zyncore/TString.h"

class RecentFileList {
public:
    static TString GetFolder();
    static void SetFolder(const TString& folder);
};

// The text without trailing "/" characters (a lone "/" stays).
TString RemoveTrailingSlash(const TString& path);
