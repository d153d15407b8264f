// Every test process that links this gives its notification managers a stop event of its own, so the
// upgrade and uninstall tests that signal the folder's event never end it, and its managers never
// answer for the folder.

#include "datasync/client/DataSyncNotificationManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class StopEventIsolation : public ::testing::Environment {
public:
    void SetUp() override {
        DataSync::DataSyncNotificationManager::SetInterProcessEventNameForTests(
            u"datasync-test-stop-event-" + TString::number(static_cast<long long>(::getpid())));
    }
    void TearDown() override { DataSync::DataSyncNotificationManager::SetInterProcessEventNameForTests({}); }
};

[[maybe_unused]] ::testing::Environment* const s_isolation =
    ::testing::AddGlobalTestEnvironment(new StopEventIsolation());

} // namespace
