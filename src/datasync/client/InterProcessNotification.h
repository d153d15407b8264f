#pragma once
// The stop signal between the processes of one installation: a named event that the running
// long-running client waits on, and that the upgrade and uninstall steps of another process set to end
// it (exit code 9). Every process of the client in the same folder computes the same name.

#include "platform/zyncore/TString.h"

namespace DataSync {

// "datasyncinterprocessnotificationsevent_" followed by the companion program's path with each folder
// separator as "_", all in lower case.
TString GetInterProcessEventName();

// Sets the event when a client of this folder holds it; otherwise logs why not and returns. A failure
// raises category 0, message 95 with the text of the failure.
void SendInterProcessNotification();

} // namespace DataSync
