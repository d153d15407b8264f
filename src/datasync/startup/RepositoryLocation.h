#pragma once
// Chooses the user repository folder at start-up (the configuration and the client data lie in it),
// creates it when missing and records it in the application configuration.

#include "platform/zyncore/TPath.h"
#include "platform/zyncore/TString.h"

namespace DataSync {

// The option "Root", else the stored "Repository" setting, else the repository folder in the user's
// documents. Platform failures end it silently, leaving the steps already done.
void InitializeRepositoryLocation();

// The user's documents folder and the repository language; true when the folder exists or was made.
bool FindRepositoryLanguage(TPath& documentsFolder, TString& language);

// True when the folder exists afterwards; an empty path gives false.
bool EnsureDocumentsDirectory(const TPath& folder);

} // namespace DataSync
