// The ODBC protocol's own members: the test-mode driver-match message, and (over SQLite ODBC) the
// catalogue reads, isolation levels and customizations that connector protocols build on.
#include "platform/zynmixins/ODBCProtocol.h"

#include "platform/zyncore/ThreadContext.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zynmixins/SQLODBCProtocol.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

class MatchRecorder : public IObserver {
public:
    void OnNotify(const ObservableMessage& message) override {
        if (const auto* match = dynamic_cast<const ODBCProtocol::MatchDriverMsg*>(&message))
            messages.push_back(*match);
    }
    std::vector<ODBCProtocol::MatchDriverMsg> messages;
};

} // namespace

TEST(ODBCProtocolMatchDriverMsg, IsPostedOnlyInTestModeWithASessionContext) {
    struct Case {
        bool testMode;
        bool session;
        bool posted;
    };
    const Case cases[] = {
        {true,  true,  true },
        {false, true,  false},
        {true,  false, false},
        {false, false, false}
    };
    for (const Case& c : cases) {
        AppConfigScope config;
        config->SetTestMode(c.testMode);
        std::thread([&] {
            auto recorder = MakeRefCnt<MatchRecorder>();
            if (c.session) {
                auto context = MakeRefCnt<ThreadContext>();
                auto session = MakeRefCnt<SessionContext>();
                session->GetObservable().AddObserver(recorder);
                context->SetSessionContext(session);
                ThreadContext::Set(context);
            }
            ODBCProtocol::PostMatchDriverMsg(&SQLODBCProtocol::MatchDriver, u"SQLODBCProtocol", u"sqlite3");
            ASSERT_EQ(recorder->messages.size(), c.posted ? 1u : 0u)
                << "test mode " << c.testMode << ", session " << c.session;
            if (c.posted) {
                const ODBCProtocol::MatchDriverMsg& msg = recorder->messages[0];
                EXPECT_EQ(msg.className, TString(u"SQLODBCProtocol"));
                EXPECT_EQ(msg.requested, TString(u"sqlite3"));
                ASSERT_NE(msg.matcher, nullptr);
                EXPECT_EQ(msg.matcher({u"SQLite3"}, msg.requested), TString(u"SQLite3"));
            }
            ThreadContext::CleanupThread();
        }).join();
    }
}
