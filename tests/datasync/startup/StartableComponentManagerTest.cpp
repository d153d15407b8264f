/*
 * Checks that StartableComponentManager starts its components in order, stops them in reverse, and
 * copes with components that fail. RecordingComponent writes each call to a shared journal and can
 * then throw one of three kinds of failure, so comparing the journal shows both the order and the
 * extent of the work. A failing start undoes what was started and reaches the caller, while a
 * failing stop is only logged. The manager holds pointers to the components, which must therefore
 * outlive it.
 */
#include "datasync/startup/StartableComponentManager.h"

#include "datasync/common/DataSyncException.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace DataSync {
namespace {

// Records starts and stops into a shared journal; can be told to fail either.
class RecordingComponent : public IStartable {
public:
    // The kinds differ in what a handler can learn from them: a DataSyncException, a standard
    // exception with a text, and a thrown value with no text at all.
    enum class Failure { None, DataSync, Standard, Other };

    RecordingComponent(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}

    void Start() override {
        // The entry is written before the failure is raised, so a component that fails to start
        // still appears as "start b".
        m_journal.push_back("start " + m_name);
        Fail(startFailure);
    }
    void Stop() override {
        m_journal.push_back("stop " + m_name);
        Fail(stopFailure);
    }

    Failure startFailure = Failure::None;
    Failure stopFailure = Failure::None;

private:
    void Fail(Failure failure) {
        switch (failure) {
        case Failure::None:
            return;
        case Failure::DataSync:
            throw DataSyncException(0, TString(u"broken ") + TString::fromUtf8(m_name));
        case Failure::Standard:
            throw std::runtime_error("std broken " + m_name);
        case Failure::Other:
            // An int derives from no exception class, so a handler for std::exception misses it.
            throw 42;
        }
    }

    std::string m_name;
    // Only a reference is kept, so the journal must be declared before the component and live
    // longer.
    std::vector<std::string>& m_journal;
};

// The order of the members matters. The journal exists before the components refer to it, and the
// manager is destroyed first, while the components it may still have to stop are alive.
struct ThreeComponents {
    std::vector<std::string> journal;
    RecordingComponent a{"a", journal}, b{"b", journal}, c{"c", journal};
    StartableComponentManager manager;
    ThreeComponents() {
        // The order of these calls is the order of the starts.
        manager.Add(&a);
        manager.Add(&b);
        manager.Add(&c);
    }
};

TEST(StartableComponentManager, StartsInOrderAndStopsInReverse) {
    ThreeComponents t;
    t.manager.Start();
    EXPECT_TRUE(t.manager.IsStarted());
    t.manager.Stop();
    EXPECT_FALSE(t.manager.IsStarted());
    EXPECT_EQ(t.journal,
              (std::vector<std::string>{"start a", "start b", "start c", "stop c", "stop b", "stop a"}));
    t.manager.Stop(); // a stopped manager does nothing
    EXPECT_EQ(t.journal.size(), 6u);
}

TEST(StartableComponentManager, StartingTwiceFailsWithCategoryTwo) {
    ThreeComponents t;
    t.manager.Start();
    try {
        t.manager.Start();
        FAIL() << "second start passed";
    } catch (const DataSyncException& e) {
        EXPECT_EQ(e.GetCategory(), 2);
        EXPECT_EQ(e.GetText(), TString(u"The Veltara Online sync client is already running."));
    }
    // The refused second start must not shut down what the first one started.
    EXPECT_TRUE(t.manager.IsStarted());
}

TEST(StartableComponentManager, SecondComponentFailingUndoesTheFirstAndIsRetriedLater) {
    ThreeComponents t;
    t.b.startFailure = RecordingComponent::Failure::DataSync;
    LogCapture log;
    EXPECT_THROW(t.manager.Start(), DataSyncException);
    EXPECT_FALSE(t.manager.IsStarted());
    // Component b gets no stop because its start did not complete, and c was never reached. Only a
    // has to be undone.
    EXPECT_EQ(t.journal, (std::vector<std::string>{"start a", "start b", "stop a"}));
    const auto errors = log.LinesAt(4);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, TString(u"Failed to start the component due to the following error: broken b"));

    // Emptied so that the next comparison holds only the second run, which begins again with a.
    t.journal.clear();
    t.b.startFailure = RecordingComponent::Failure::None;
    t.manager.Start();
    EXPECT_EQ(t.journal, (std::vector<std::string>{"start a", "start b", "start c"}));
}

TEST(StartableComponentManager, AnyStartFailureUndoesAndArrivesUnchanged) {
    ThreeComponents t;
    t.b.startFailure = RecordingComponent::Failure::Standard;
    LogCapture log;
    EXPECT_THROW(t.manager.Start(), std::runtime_error);
    EXPECT_EQ(t.journal, (std::vector<std::string>{"start a", "start b", "stop a"}));
    // Only a DataSyncException was logged as an error in the test above; a standard exception is
    // passed on without such a line.
    EXPECT_TRUE(log.LinesAt(4).empty());

    t.journal.clear();
    t.b.startFailure = RecordingComponent::Failure::Other;
    // The same manager can be started again because the failed start left it stopped. The int must
    // arrive as an int and not wrapped in an exception.
    EXPECT_THROW(t.manager.Start(), int);
    EXPECT_EQ(t.journal, (std::vector<std::string>{"start a", "start b", "stop a"}));
}

TEST(StartableComponentManager, FailingStopDoesNotKeepTheOthersRunning) {
    ThreeComponents t;
    t.manager.Start();
    // Set after the start so that only the stop fails. As b is in the middle of the reverse order,
    // the journal shows whether a is still stopped after it.
    t.b.stopFailure = RecordingComponent::Failure::DataSync;
    LogCapture log;
    t.manager.Stop();
    EXPECT_EQ(t.journal,
              (std::vector<std::string>{"start a", "start b", "start c", "stop c", "stop b", "stop a"}));
    // A failed stop is logged with severity 3, the level of warnings, while a failed start used
    // severity 4.
    const auto warnings = log.LinesAt(3);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text,
              TString(u"Failed to stop the component due to the following error: broken b"));
}

TEST(StartableComponentManager, StopComponentSafelyReportsEachKindOfFailure) {
    std::vector<std::string> journal;
    RecordingComponent component("x", journal);
    EXPECT_TRUE(StopComponentSafely(component));

    struct Case {
        RecordingComponent::Failure failure;
        const char16_t* line;
    };
    // The first two kinds add their own text to the line. The third has none to offer, so the line
    // ends after "component".
    const Case cases[] = {
        {RecordingComponent::Failure::DataSync,
         u"Failed to stop the component due to the following error: broken x"    },
        {RecordingComponent::Failure::Standard,
         u"Failed to stop the component due to the following error: std broken x"},
        {RecordingComponent::Failure::Other,    u"Failed to stop the component." },
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count at one line; the same component is used
        // again with another failure.
        LogCapture log;
        component.stopFailure = c.failure;
        EXPECT_FALSE(StopComponentSafely(component));
        const auto warnings = log.LinesAt(3);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].text, TString(c.line));
    }
}

TEST(StartableComponentManager, DestructionStopsOnlyAStartedManager) {
    std::vector<std::string> journal;
    RecordingComponent a("a", journal);
    { StartableComponentManager neverStarted(&a); }
    // The manager above was destroyed without ever being started, so its destructor must not have
    // called Stop.
    EXPECT_TRUE(journal.empty());
    {
        // The inner block ends the manager's life before the journal is compared, so "stop a" can
        // only come from the destructor.
        StartableComponentManager started(&a);
        started.Start();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "stop a"}));
}

} // namespace
} // namespace DataSync
