/*
 * Tests how an Observable hands messages to its reference-counted observers, and the observer that
 * turns commands into log lines. Notify calls the observers directly, in the order they were
 * added, so a message posted from inside a notification is delivered before the outer one
 * continues. Message types are told apart by dynamic_cast. The recording helper writes to a
 * journal owned by the test, which makes the delivery order visible.
 */
#include "platform/zyncore/Observable.h"

#include "platform/zyncore/LogCommandObserver.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct TextMsg : ObservableMessage {
    explicit TextMsg(std::string t) : text(std::move(t)) {}
    std::string text;
};

struct OtherMsg : ObservableMessage {};

class RecordingObserver : public IObserver {
public:
    RecordingObserver(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}
    void OnNotify(const ObservableMessage& message) override {
        if (const auto* text = dynamic_cast<const TextMsg*>(&message))
            m_journal.push_back(m_name + ":" + text->text);
        else
            m_journal.push_back(m_name + ":other");
    }

private:
    std::string m_name;
    // Held by reference, so the journal must outlive the observer. The tests declare it before the
    // observable, which means it is destroyed later.
    std::vector<std::string>& m_journal;
};

// Posts a second message from inside its notification.
class EchoObserver : public IObserver {
public:
    explicit EchoObserver(Observable& source) : m_source(source) {}
    void OnNotify(const ObservableMessage& message) override {
        // The check for ping ends the exchange: the observer also receives its own pong, and
        // answering that would recurse without end.
        if (const auto* text = dynamic_cast<const TextMsg*>(&message); text && text->text == "ping")
            m_source.Notify(TextMsg("pong"));
    }

private:
    Observable& m_source;
};

} // namespace

TEST(Observable, EveryObserverReceivesEachMessageInTheOrderAdded) {
    std::vector<std::string> journal;
    Observable observable;
    auto a = MakeRefCnt<RecordingObserver>("a", journal);
    observable.AddObserver(a);
    observable.AddObserver(MakeRefCnt<RecordingObserver>("b", journal));
    // Neither a repeated observer nor a null one is added, so a gets each message once and its
    // count rises by just one.
    observable.AddObserver(a); // already present
    observable.AddObserver(nullptr);

    observable.Notify(TextMsg("one"));
    observable.Notify(OtherMsg());
    EXPECT_EQ(journal, (std::vector<std::string>{"a:one", "b:one", "a:other", "b:other"}));
    EXPECT_EQ(a->GetRefCount(), 2) << "the observable keeps one reference";
}

TEST(Observable, AnObserverMayPostFromItsNotification) {
    std::vector<std::string> journal;
    Observable observable;
    observable.AddObserver(MakeRefCnt<EchoObserver>(observable));
    observable.AddObserver(MakeRefCnt<RecordingObserver>("r", journal));
    observable.Notify(TextMsg("ping"));
    // The echo observer was added first, so its pong reaches the recorder while the outer ping is
    // still waiting its turn.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:pong", "r:ping"}));
}

TEST(LogCommandObserver, LogsCommandsAtTraceSeverityAndIgnoresOtherMessages) {
    LogCapture capture;
    Observable observable;
    observable.AddObserver(LogCommandObserver::GetSingleton());
    observable.Notify(LogCommandObserver::CommandMsg(u"SELECT 1"));
    // A message of another type adds no line, so the count below stays at 1.
    observable.Notify(OtherMsg());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].severity, 1);
    EXPECT_EQ(capture.Lines()[0].text, TString(u"Command: SELECT 1"));
    EXPECT_EQ(LogCommandObserver::GetSingleton().get(), LogCommandObserver::GetSingleton().get());
}
