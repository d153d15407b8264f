#pragma once
// The observer that writes the commands a session's protocols post (CommandMsg) to the log at
// severity 1. One instance serves the process; it is never freed.

#include "platform/zyncore/IObserver.h"
#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntPtr.h"

class LogCommandObserver : public IObserver {
public:
    // A statement a protocol is about to run.
    struct CommandMsg : ObservableMessage {
        explicit CommandMsg(TString text) : command(std::move(text)) {}
        TString command;
    };

    static RefCntPtr<LogCommandObserver> GetSingleton();

    void OnNotify(const ObservableMessage& message) override;

private:
    LogCommandObserver() = default;
};
