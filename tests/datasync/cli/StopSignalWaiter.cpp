// Test helper: waits on the stop event of its own folder the way the long-running client does, and
// ends its process with exit code 9 when another process sets it. Once waiting it creates the file
// "waiter-ready" beside itself.

#include "datasync/client/InterProcessNotification.h"
#include "datasync/client/ProcessHelpers.h"
#include "platform/os/NamedEvent.h"

#include <fstream>

int main() {
    const std::shared_ptr<os::NamedEvent> event = os::CreateNamedEvent(DataSync::GetInterProcessEventName());
    if (!event)
        return 2;
    std::ofstream(DataSync::GetProgramDirectory() / "waiter-ready") << "ready\n";
    if (os::WaitNamedEvent(*event) == os::kNamedEventSignalled)
        DataSync::TerminateCurrentProcess();
    return 1;
}
