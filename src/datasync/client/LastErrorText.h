#pragma once
// The system's text for the calling thread's last error (errno), for the exceptions of the credential
// store, the installation steps and the notification manager.

#include "platform/zyncore/TString.h"

namespace DataSync {

// Empty when the last error is 0 or the system has no text for it.
TString GetLastErrorText();

} // namespace DataSync
