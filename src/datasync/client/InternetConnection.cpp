/*
 * Passes the connectivity question to the platform layer, keeping no state.
 */
#include "datasync/client/InternetConnection.h"

#include "platform/os/Connectivity.h"

namespace DataSync {

bool IsInternetConnected() {
    return os::IsInternetConnected();
}

} // namespace DataSync
