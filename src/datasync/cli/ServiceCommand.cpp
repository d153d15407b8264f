#include "datasync/cli/ServiceCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/IgnoreCase.h"
#include "datasync/client/DataSyncClient.h"
#include "datasync/common/DataSyncCommandExceptionFactory.h"
#include "datasync/startup/StartableComponentManager.h"
#include "platform/os/KeyboardPoller.h"
#include "platform/os/MonotonicClock.h"

#include <algorithm>
#include <cstdint>

namespace DataSync {
namespace {

constexpr int kMessageStarted = 156;
constexpr int kMessageRanFor = 30;
// The longest the loop waits for a key before it looks at the clock again.
constexpr std::int64_t kKeyWaitMs = 200;

double ElapsedSeconds(std::int64_t startMs) {
    return static_cast<double>(os::MonotonicMilliseconds() - startMs) / 1000.0;
}

} // namespace

ServiceCommand::ServiceCommand() : DataSyncCommand(CommandNames::kAsService, 9) {}

TString ServiceCommand::GetHelp() const {
    return FormatHelp({CommandParameters::kTimeout});
}

bool ServiceCommand::TrySetParameter(const TString& name, const TString& value) {
    if (DataSyncCommand::TrySetParameter(name, value))
        return true;
    if (EqualsIgnoreCase(name, CommandParameters::kTimeout)) {
        m_timeout = boost::posix_time::seconds(value.toLongLong());
        return true;
    }
    return false;
}

void ServiceCommand::Validate() {
    if (!m_timeout.is_special() && m_timeout.is_negative())
        throw DataSyncCommandExceptionFactory::Instance().CreateException(
            16, 157, TString::number(static_cast<long long>(m_timeout.total_seconds())));
}

void ServiceCommand::Execute() {
    ReportResult(FormatCommandMessage(kMessageStarted));
    // Read before the client is built: the reported time includes building and starting it.
    const std::int64_t startMs = os::MonotonicMilliseconds();
    const bool endless = m_timeout.is_special();
    const std::int64_t timeoutSeconds = endless ? 0 : m_timeout.total_seconds();

    const std::shared_ptr<DataSyncClient> client = CreateDataSyncClient();
    {
        StartableComponentManager manager(client.get());
        manager.Start();
        {
            os::KeyboardPoller keyboard;
            for (;;) {
                // The clock first, then the keyboard; the key wait never outlasts the time-out.
                std::int64_t waitMs = kKeyWaitMs;
                if (!endless) {
                    if (static_cast<double>(timeoutSeconds) <= ElapsedSeconds(startMs))
                        break;
                    const std::int64_t leftMs =
                        timeoutSeconds * 1000 - (os::MonotonicMilliseconds() - startMs);
                    waitMs = std::clamp<std::int64_t>(leftMs, 1, kKeyWaitMs);
                }
                if (keyboard.KeyHit(static_cast<int>(waitMs))) {
                    const int key = keyboard.GetChar();
                    if (key == 'q' || key == 'Q')
                        break;
                }
            }
        }
        manager.Stop();
        const auto seconds = static_cast<long long>(ElapsedSeconds(startMs));
        ReportResult(FormatCommandMessage(kMessageRanFor, {TString::number(seconds)}));
    }
}

} // namespace DataSync
