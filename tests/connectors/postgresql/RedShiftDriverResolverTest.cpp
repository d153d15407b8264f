// The Redshift driver choice: Amazon before PostgreSQL names, the bitness of the chosen driver, the
// minimum-version rule and the one search per process, over stand-in locators and private driver lists.
#include "connectors/postgresql/RedShiftDriverResolver.h"

#include "FamilyDrivers.h"
#include "ForkedChild.h"
#include "MatchRecorder.h"
#include "platform/zyncore/IObserver.h"
#include "platform/zyncore/SessionContext.h"
#include "platform/zyncore/ThreadContext.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyndata/Constants.h"
#include "platform/zynmixins/ODBCProtocol.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

const TString kAmazon32(RedShiftConstants::sAmazonDriver32);
const TString kAmazon64(RedShiftConstants::sAmazonDriver64);
const TString kAmazonMac(RedShiftConstants::sAmazonDriverMac);
const TString kUnicode(PostgreSQLConstants::sDriverNameUnicode);
const TString kAnsi64(PostgreSQLConstants::sDriverNameAnsi64);

class RedShiftDriverResolverTest : public testing::Test {
protected:
    // The record is static and filled by the first search, so a test that did not start from an
    // empty one would see the driver of the test before it.
    void SetUp() override { RedShiftDriverResolver::ResetForTests(); }
    void TearDown() override { RedShiftDriverResolver::ResetForTests(); }
    // The list starts empty, so a test that searches the installed drivers has to call Install
    // first.
    FamilyDrivers m_drivers{std::vector<FamilyDriver>{}};
};

TEST_F(RedShiftDriverResolverTest, ChoosesAmazonNamesFirstInListOrder) {
    using Set = std::set<TString>;
    // ChooseDriver depends on nothing but the set of names passed in, so these checks need neither
    // an installed driver nor a loaded record.
    EXPECT_EQ(RedShiftDriverResolver::ChooseDriver(Set{kUnicode}), kUnicode);
    EXPECT_EQ(RedShiftDriverResolver::ChooseDriver(Set{kUnicode, kAmazonMac}), kAmazonMac);
    // A std::set does not remember the order in which names were given, so writing the 64-bit name
    // first has no influence on the choice.
    EXPECT_EQ(RedShiftDriverResolver::ChooseDriver(Set{kAmazon64, kAmazon32}), kAmazon32);
    EXPECT_EQ(
        RedShiftDriverResolver::ChooseDriver(Set{kAnsi64, TString(PostgreSQLConstants::sDriverNameAnsi)}),
        TString(PostgreSQLConstants::sDriverNameAnsi));
    // Whole names only, with their letter case.
    EXPECT_EQ(RedShiftDriverResolver::ChooseDriver(Set{u"postgresql unicode", u"PostgreSQL Unicode 2"}),
              TString());
    EXPECT_TRUE(RedShiftDriverResolver::IsAmazonDriverName(kAmazonMac));
    EXPECT_FALSE(RedShiftDriverResolver::IsAmazonDriverName(kUnicode));
    EXPECT_TRUE(RedShiftDriverResolver::IsPostgreSQLDriverName(kAnsi64));
    // An empty name, which is what a search without a match returns, belongs to neither family.
    EXPECT_FALSE(RedShiftDriverResolver::IsPostgreSQLDriverName(TString()));
}

TEST_F(RedShiftDriverResolverTest, OldPostgreSQLDriversAreNotSupported) {
    EXPECT_TRUE(RedShiftDriverResolver::IsDriverVersionSupported(
        kUnicode, VersionNumber(TString(u"9.3.400.5"), u'.', u'-')));
    EXPECT_TRUE(RedShiftDriverResolver::IsDriverVersionSupported(kUnicode, VersionNumber(13, 2, 0)));
    EXPECT_FALSE(RedShiftDriverResolver::IsDriverVersionSupported(
        kUnicode, VersionNumber(TString(u"9.3.399.9"), u'.', u'-')));
    // The minimum does not apply to Amazon names, so even 0.0.1 passes. An empty or unknown name
    // fails even at 99, because the name is judged as well as the version.
    EXPECT_TRUE(RedShiftDriverResolver::IsDriverVersionSupported(kAmazon64, VersionNumber(0, 0, 1)));
    EXPECT_FALSE(RedShiftDriverResolver::IsDriverVersionSupported(TString(), VersionNumber(99, 0, 0)));
    EXPECT_FALSE(RedShiftDriverResolver::IsDriverVersionSupported(u"Other", VersionNumber(99, 0, 0)));
}

// Stands in for the search with one fixed answer per bitness, so the resolver's choice between the
// two can be tested apart from the driver lists. It also counts how often it is asked.
class FixedLocator : public RedShiftDriverResolver::DriverLocatorInterface {
public:
    FixedLocator(TString own, TString other) : m_own(std::move(own)), m_other(std::move(other)) {}
    TString LocateDriver(bool ownBitness) const override {
        ++calls;
        return ownBitness ? m_own : m_other;
    }
    // Mutable because LocateDriver is const in the interface, yet has to count its calls.
    mutable int calls = 0;

private:
    TString m_own, m_other;
};

TEST_F(RedShiftDriverResolverTest, ResolvesWithTheLocatorOncePerLoad) {
    // The two names are what the locator will answer; the fields after them are the expected
    // result. The flag decides whether a driver list for the other bitness is installed.
    struct Case {
        const char* name;
        bool otherBitness;
        const char16_t* own;
        const char16_t* other;
        const char16_t* driver;
        bool postgreSQL, amazon;
        DriverBitness bitness;
    };
    // An Amazon driver of the other bitness beats a PostgreSQL driver of the process's own, but a
    // PostgreSQL driver there is taken only if the own side has nothing. If no driver is found,
    // the bitness stays at 64. In the last case the locator would offer an Amazon name, but it
    // goes unused because the other bitness has no drivers.
    const Case cases[] = {
        {"PostgreSQL only",      false, kUnicode.c_str(),  u"",               kUnicode.c_str(),  true,  false, DB_64BIT},
        {"own Amazon",           true,  kAmazon64.c_str(), kUnicode.c_str(),  kAmazon64.c_str(), false, true,  DB_64BIT},
        {"other-bitness Amazon", true,  kUnicode.c_str(),  kAmazon32.c_str(), kAmazon32.c_str(), false, true,
         DB_32BIT                                                                                                      },
        {"own PostgreSQL kept",  true,  kUnicode.c_str(),  u"",               kUnicode.c_str(),  true,  false, DB_64BIT},
        {"other PostgreSQL",     true,  u"",               kAnsi64.c_str(),   kAnsi64.c_str(),   true,  false, DB_32BIT},
        {"nothing",              true,  u"",               u"",               u"",               false, false, DB_64BIT},
        {"no other bitness",     false, u"",               kAmazon32.c_str(), u"",               false, false, DB_64BIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherBitness)
            m_drivers.Install({}, {{u"Anything"}});
        else
            m_drivers.Install({});
        // Each case has to search again, so the record of the case before is dropped first.
        RedShiftDriverResolver::ResetForTests();
        FixedLocator locator(c.own, c.other);
        const RedShiftDriverResolver::DriverInformation info =
            RedShiftDriverResolver::GetDriverInformation(locator);
        EXPECT_EQ(info.name, TString(c.driver));
        EXPECT_EQ(info.postgreSQL, c.postgreSQL);
        EXPECT_EQ(info.amazon, c.amazon);
        EXPECT_EQ(info.bitness, c.bitness);
        // Loaded: another locator is not asked.
        FixedLocator second(u"Other", u"Other");
        EXPECT_EQ(RedShiftDriverResolver::GetDriverInformation(second).name, TString(c.driver));
        // The name alone would not prove that the search was skipped; the call count does.
        EXPECT_EQ(second.calls, 0);
        EXPECT_EQ(RedShiftDriverResolver::GetDriverBitness({}), c.bitness);
    }
}

// Here the real locator runs over the installed lists. The bitness follows the list that supplied
// the driver, not the name, since the same Unicode name is reported as 64-bit or 32-bit depending
// on the case.
TEST_F(RedShiftDriverResolverTest, TheODBCLocatorReportsTheListItsDriverCameFrom) {
    struct Case {
        const char* name;
        std::vector<FamilyDriver> drivers64, drivers32;
        bool prefer32;
        const char16_t* driver;
        DriverBitness bitness;
    };
    // A 32-bit Amazon driver wins over a 64-bit PostgreSQL one even without the preference. With
    // the same name in both lists the preference decides, and with an empty 64-bit list the 32-bit
    // driver is used regardless. An unrelated driver counts as none, leaving an empty name and 64
    // bits.
    const Case cases[] = {
        {"own only",                 {{kUnicode}},              {},            false, kUnicode.c_str(),  DB_64BIT},
        {"Amazon beside PostgreSQL", {{kUnicode}, {kAmazon64}}, {},            false, kAmazon64.c_str(), DB_64BIT},
        {"32-bit Amazon",            {{kUnicode}},              {{kAmazon32}}, false, kAmazon32.c_str(), DB_32BIT},
        {"32-bit preferred",         {{kUnicode}},              {{kUnicode}},  true,  kUnicode.c_str(),  DB_32BIT},
        {"only 32-bit installed",    {},                        {{kUnicode}},  false, kUnicode.c_str(),  DB_32BIT},
        {"nothing of ours",          {{u"Other"}},              {},            false, u"",               DB_64BIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_drivers.Install(c.drivers64, c.drivers32, c.prefer32);
        RedShiftDriverResolver::ResetForTests();
        const RedShiftDriverResolver::DriverInformation info = RedShiftDriverResolver::GetDriverInformation();
        EXPECT_EQ(info.name, TString(c.driver));
        EXPECT_EQ(info.bitness, c.bitness);
        // The argument-free queries answer from the record just loaded, so they must agree with
        // the name checks, also for the empty name, where both are false.
        EXPECT_EQ(RedShiftDriverResolver::IsAmazonDriver(),
                  RedShiftDriverResolver::IsAmazonDriverName(c.driver));
        EXPECT_EQ(RedShiftDriverResolver::IsPostgreSQLDriver(),
                  RedShiftDriverResolver::IsPostgreSQLDriverName(c.driver));
    }
}

// Fails in the middle of a search, to show what state the resolver is left in.
class ThrowingLocator : public RedShiftDriverResolver::DriverLocatorInterface {
public:
    TString LocateDriver(bool) const override { throw std::runtime_error("driver list unreadable"); }
};

TEST_F(RedShiftDriverResolverTest, AFailedSearchLeavesTheRecordUnloaded) {
    // The exception reaches the caller unchanged. If the record were marked as loaded before the
    // search had finished, the next call would return an empty name and not ask the second
    // locator.
    EXPECT_THROW(RedShiftDriverResolver::GetDriverInformation(ThrowingLocator()), std::runtime_error);
    FixedLocator locator(kUnicode, u"");
    EXPECT_EQ(RedShiftDriverResolver::GetDriverInformation(locator).name, kUnicode);
}

TEST_F(RedShiftDriverResolverTest, AProcessSearchesOnce) {
    // The search runs in a child process, so the record it loads and the lists it installs do not
    // reach the other tests. The result comes back as a code: 1 for a thread that saw the wrong
    // name, 2 for a second search, 0 for success.
    const int code = RunInChild([] {
        FamilyDrivers drivers({{kUnicode}});
        std::vector<std::thread> threads;
        // The vector has its full size before the threads start and each thread writes its own
        // element, so no lock is needed. The index is captured by value because the loop goes on
        // changing it.
        std::vector<TString> seen(8);
        for (int i = 0; i < 8; ++i)
            threads.emplace_back(
                [&seen, i] { seen[i] = RedShiftDriverResolver::GetDriverInformation().name; });
        // All threads are joined before the names are read, which makes their writes visible here.
        for (std::thread& t : threads)
            t.join();
        for (const TString& name : seen)
            if (name != kUnicode)
                return 1;
        // The Amazon driver would win any new search. The record is deliberately not reset, so a
        // false answer below shows that the first result is still in use.
        drivers.Install({{kUnicode}, {kAmazon64}});
        return RedShiftDriverResolver::IsAmazonDriver() ? 2 : 0;
    });
    EXPECT_EQ(code, 0);
}


// The message is expected only when both lists hold drivers; with a 64-bit list alone the same
// call must stay silent.
TEST_F(RedShiftDriverResolverTest, TestModeSessionsHearWhichMatcherRunsWhereBothBitnessesRun) {
    AppConfigScope config;
    config->SetTestMode(true);
    for (bool bothBitnesses : {true, false}) {
        SCOPED_TRACE(bothBitnesses);
        m_drivers.Install({{kUnicode}}, bothBitnesses ? std::vector<FamilyDriver>{{kUnicode}}
                                                      : std::vector<FamilyDriver>{});
        MatchRecorder::InSession([&](MatchRecorder& recorder) {
            // The locator is called directly, not through GetDriverInformation, so the stored
            // record cannot suppress the search and no reset is needed between the rounds.
            RedShiftDriverResolver::DriverLocator().LocateDriver(true);
            // The count is asserted before the first message is indexed. Inside the lambda a
            // failed ASSERT leaves only the lambda, not the test.
            ASSERT_EQ(recorder.messages.size(), bothBitnesses ? 1u : 0u);
            if (bothBitnesses) {
                EXPECT_EQ(recorder.messages[0].className, TString(u"RedShiftDriverResolver"));
                EXPECT_TRUE(recorder.messages[0].requested.empty());
                using Matcher = ODBCProtocol::MatchDriverMsg::Matcher;
                // The message carries the matching function itself, so comparing pointers shows
                // that the resolver's own ChooseDriver is the one announced.
                EXPECT_EQ(recorder.messages[0].matcher,
                          static_cast<Matcher>(&RedShiftDriverResolver::ChooseDriver));
            }
        });
    }
}

} // namespace
