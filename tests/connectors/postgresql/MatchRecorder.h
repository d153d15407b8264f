#pragma once
// Test helper: records the driver-match messages a session's observers hear (test mode only), and runs
// a body on a thread of its own whose session carries the recorder.

#include "platform/zyncore/IObserver.h"
#include "platform/zyncore/SessionContext.h"
#include "platform/zyncore/ThreadContext.h"
#include "platform/zynmixins/ODBCProtocol.h"

#include <functional>
#include <thread>
#include <vector>

class MatchRecorder : public IObserver {
public:
    void OnNotify(const ObservableMessage& message) override {
        if (const auto* match = dynamic_cast<const ODBCProtocol::MatchDriverMsg*>(&message))
            messages.push_back(*match);
    }
    std::vector<ODBCProtocol::MatchDriverMsg> messages;

    // The body runs with a session whose observers include a fresh recorder, which it receives.
    static void InSession(const std::function<void(MatchRecorder& recorder)>& body) {
        std::thread([&] {
            auto recorder = MakeRefCnt<MatchRecorder>();
            auto context = MakeRefCnt<ThreadContext>();
            auto session = MakeRefCnt<SessionContext>();
            session->GetObservable().AddObserver(recorder);
            context->SetSessionContext(session);
            ThreadContext::Set(context);
            body(*recorder);
            ThreadContext::CleanupThread();
        }).join();
    }
};
