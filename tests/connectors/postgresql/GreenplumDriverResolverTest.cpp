// The Greenplum driver choice: which installed name wins, the version a DataDirect name gives, the
// one search per process and its bitness, over private driver lists of both bitnesses.
#include "connectors/postgresql/GreenplumDriverResolver.h"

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

// The tests climb through the layers of the driver search. PickDriver chooses among installed
// names, FindDriver adds bitness and version to what a finder returns, and GetDriverInfo keeps the
// outcome of one search for the whole process. A DataDirect name is ranked by the version it
// contains and a PostgreSQL name by a fixed low one, and a driver counts as usable only if its
// version can be read. Because the outcome is kept, it has to be reset between searches over
// different lists.
const TString kDD61(GreenplumConstants::sDriverNameDataDirectFamily_v61);
const TString kDD71(GreenplumConstants::sDriverNameDataDirectFamily_v71);
const TString kPG(u"PostgreSQL Unicode");

class GreenplumDriverResolverTest : public testing::Test {
protected:
    // Resets before and after each test, so a result neither enters from earlier code nor stays
    // behind for later tests.
    void SetUp() override { GreenplumDriverResolver::ResetForTests(); }
    void TearDown() override { GreenplumDriverResolver::ResetForTests(); }
    FamilyDrivers m_drivers;
};

TEST_F(GreenplumDriverResolverTest, PickingPrefersDataDirectAndItsHighestVersion) {
    struct Case {
        // A std::set iterates in ascending order, which is what decides between names of equal
        // version.
        std::set<TString> installed;
        const char16_t* expected;
    };
    // In the second row 7.1 beats 6.1, and both beat the 1.0.0 of the PostgreSQL name. The
    // expected pointers into kDD61, kDD71 and kPG stay valid because those strings live as long as
    // the program.
    const Case cases[] = {
        {{kPG, kDD71},                                                   kDD71.c_str()                            },
        {{kDD61, kDD71, kPG},                                            kDD71.c_str()                            },
 // No version in the name: 2.0.0, still above the PostgreSQL family's 1.0.0.
        {{u"DataDirect Greenplum Wire Protocol", u"PostgreSQL ANSI"},    u"DataDirect Greenplum Wire Protocol"    },
        {{u"DataDirect Greenplum Wire Protocol", kDD61},                 kDD61.c_str()                            },
 // A name that gives a version below 1.0.0 loses to the PostgreSQL family.
        {{u"DataDirect 0.9 Greenplum Wire Protocol", kPG},               kPG.c_str()                              },
 // The pattern ignores case; the PostgreSQL prefix does not.
        {{u"datadirect 7.1 greenplum wire protocol"},                    u"datadirect 7.1 greenplum wire protocol"},
        {{u"postgresql unicode", u"Other"},                              u""                                      },
 // Equal versions: the first name in ascending order.
        {{u"DataDirect 7.1 Greenplum B", u"DataDirect 7.1 Greenplum A"}, u"DataDirect 7.1 Greenplum A"            },
        {{kPG, u"PostgreSQL ANSI"},                                      u"PostgreSQL ANSI"                       },
        {{},                                                             u""                                      },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TString(c.expected).toStdString());
        // The second argument must have no influence on the choice.
        EXPECT_EQ(GreenplumDriverResolver::PickDriver(c.installed, u"ignored"), TString(c.expected));
    }
}

TEST_F(GreenplumDriverResolverTest, DataDirectNamesCarryTheirVersion) {
    const VersionNumber fallback(2, 0, 0);
    EXPECT_EQ(GreenplumDriverResolver::GetDataDirectDriverVersion(kDD71, fallback), VersionNumber(7, 1, 0));
    // The pattern may start in the middle of the name, and a third version part is taken over when
    // present.
    EXPECT_EQ(GreenplumDriverResolver::GetDataDirectDriverVersion(u"xDataDirect 7.1.2 Greenplum", fallback),
              VersionNumber(7, 1, 2));
    EXPECT_EQ(GreenplumDriverResolver::GetDataDirectDriverVersion(u"DataDirect Greenplum", fallback),
              fallback);
    // A name outside the DataDirect family gets the fallback, not an error.
    EXPECT_EQ(GreenplumDriverResolver::GetDataDirectDriverVersion(kPG, fallback), fallback);
    EXPECT_TRUE(GreenplumDriverResolver::IsDataDirectDriver(kDD61));
    EXPECT_FALSE(GreenplumDriverResolver::IsDataDirectDriver(kPG));
}

// A finder answering from fixed names and versions.
class FixedFinder : public GreenplumDriverResolver::DriverFinder {
public:
    TString own, other;
    std::map<TString, VersionNumber> versions;
    // Mutable because LocateDriver is const; it shows whether FindDriver asked for the other
    // bitness at all.
    mutable int otherCalls = 0;

    std::pair<TString, DriverBitness> LocateDriver(bool ownBitness) const override {
        if (!ownBitness)
            ++otherCalls;
        return ownBitness ? std::pair{own, DB_64BIT} : std::pair{other, DB_32BIT};
    }
    // For an unknown name this still writes the default version but returns false, so FindDriver
    // has to go by the return value and not by the version.
    bool GetDriverVersion(const TString& name, VersionNumber& version, const VersionNumber& defaultVersion,
                          DriverBitness) const override {
        const auto it = versions.find(name);
        version = it == versions.end() ? defaultVersion : it->second;
        return it != versions.end();
    }
};

TEST_F(GreenplumDriverResolverTest, FindingKeepsAUsableDriverAndPrefersA32BitDataDirectOne) {
    FixedFinder finder;
    finder.own = kPG;
    finder.versions = {
        {kPG,   VersionNumber(13, 2, 0)},
        {kDD71, VersionNumber(7,  1, 5)}
    };
    GreenplumDriverResolver::DriverInfo info;
    ASSERT_TRUE(GreenplumDriverResolver::FindDriver(info, finder));
    EXPECT_EQ(info.name, kPG);
    EXPECT_EQ(info.version, VersionNumber(13, 2, 0));
    EXPECT_FALSE(info.dataDirect);
    EXPECT_EQ(info.bitness, DB_64BIT);
    EXPECT_EQ(finder.otherCalls, 0) << "32-bit drivers cannot run here";

    // A driver whose version cannot be read is no usable driver.
    finder.versions.erase(kPG);
    // The finder still returns the name; only the version lookup now fails.
    EXPECT_FALSE(GreenplumDriverResolver::FindDriver(info, finder));

    // Where 32-bit drivers run, a 32-bit DataDirect driver beats the 64-bit PostgreSQL one.
    m_drivers.Install({{kPG}}, {{kDD71}});
    // The names still come from the finder. The lists installed above matter only because a 32-bit
    // list exists, which makes this process count as one where 32-bit drivers can be used.
    finder.other = kDD71;
    ASSERT_TRUE(GreenplumDriverResolver::FindDriver(info, finder));
    EXPECT_EQ(info.name, kDD71);
    EXPECT_EQ(info.version, VersionNumber(7, 1, 5));
    EXPECT_TRUE(info.dataDirect);
    EXPECT_EQ(info.bitness, DB_32BIT);

    // A 64-bit DataDirect driver is kept without looking at the other bitness.
    finder.own = kDD61;
    finder.versions[kDD61] = VersionNumber(6, 1, 0);
    // The search above has already asked for the other bitness, so the count starts again from
    // zero.
    finder.otherCalls = 0;
    ASSERT_TRUE(GreenplumDriverResolver::FindDriver(info, finder));
    EXPECT_EQ(info.name, kDD61);
    EXPECT_EQ(finder.otherCalls, 0);
}

// Runs the real search over driver lists on disk, without the fixed finder.
TEST_F(GreenplumDriverResolverTest, ResolvesFromTheInstalledDriversOfBothBitnesses) {
    struct Case {
        const char* name;
        std::vector<FamilyDriver> drivers64, drivers32;
        bool prefer32;
        const char16_t* driver;
        bool dataDirect;
        DriverBitness bitness;
    };
    // The 32-bit list wins only with a DataDirect driver. With a PostgreSQL driver on both sides
    // the 64-bit one is kept, even when prefer32 is set.
    const Case cases[] = {
        {"DataDirect beside PostgreSQL",
         {{kPG, "13.02.0000"}, {kDD71, "7.1.6"}},
         {},
         false,                                                            kDD71.c_str(),
         true,                                                                                   DB_64BIT},
        {"PostgreSQL only",              {{kPG, "13.02.0000"}}, {}, false, kPG.c_str(),   false, DB_64BIT},
        {"32-bit DataDirect wins",
         {{kPG, "13.02.0000"}},
         {{kDD61, "6.1.0"}},
         false,                                                            kDD61.c_str(),
         true,                                                                                   DB_32BIT},
        {"32-bit PostgreSQL preferred",
         {{kPG, "13.02.0000"}},
         {{kPG, "12.0"}},
         true,                                                             kPG.c_str(),
         false,                                                                                  DB_64BIT},
 // No version to read: nothing usable, the start values stay.
        {"unreadable version",           {{kPG}},               {}, false, u"",           false, DB_64BIT},
        {"nothing installed",            {},                    {}, false, u"",           false, DB_64BIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_drivers.Install(c.drivers64, c.drivers32, c.prefer32);
        // The lists are in place before the reset, so the next call searches them; without the
        // reset each later case would see the first case's result.
        GreenplumDriverResolver::ResetForTests();
        const GreenplumDriverResolver::DriverInfo info = GreenplumDriverResolver::GetDriverInfo();
        EXPECT_EQ(info.name, TString(c.driver));
        EXPECT_EQ(info.dataDirect, c.dataDirect);
        EXPECT_EQ(info.bitness, c.bitness);
        EXPECT_EQ(GreenplumDriverResolver::GetDriverBitness({}), c.bitness);
        // An empty name asks about the driver this process resolved, so the answer has to agree
        // with dataDirect.
        EXPECT_EQ(GreenplumDriverResolver::IsDataDirectDriver(u""), c.dataDirect);
    }
}

TEST_F(GreenplumDriverResolverTest, AProcessSearchesOnceEvenWhenNothingWasFound) {
    // Runs in a child, so the search and the driver lists belong to a process of their own. The
    // exit code names the step that failed: 1 for a thread that saw another name, 2 for a result
    // that changed after the second installation, 100 for an exception.
    const int code = RunInChild([] {
        FamilyDrivers drivers({
            {kPG, "13.02.0000"}
        });
        // Concurrent first users share the one search.
        std::vector<std::thread> threads;
        // Sized before the threads start, so each thread writes its own element, no element moves
        // and no lock is needed.
        std::vector<TString> seen(8);
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&seen, i] { seen[i] = GreenplumDriverResolver::GetDriverInfo().name; });
        // The names may be read only after all threads have finished.
        for (std::thread& t : threads)
            t.join();
        for (const TString& name : seen)
            if (name != kPG)
                return 1;
        // A driver installed afterwards is not seen by this process.
        drivers.Install({
            {kPG,   "13.02.0000"},
            {kDD71, "7.1.0"     }
        });
        if (GreenplumDriverResolver::GetDriverInfo().name != kPG ||
            GreenplumDriverResolver::IsDataDirectDriver({}))
            return 2;
        return 0;
    });
    EXPECT_EQ(code, 0);

    // An empty result has to be kept as well. Code 1 means that a driver was found in an empty
    // list, 2 that the driver installed later was picked up by a second search.
    const int empty = RunInChild([] {
        FamilyDrivers drivers(std::vector<FamilyDriver>{});
        if (!GreenplumDriverResolver::GetDriverInfo().name.empty())
            return 1;
        drivers.Install({
            {kDD71, "7.1.0"}
        });
        return GreenplumDriverResolver::GetDriverInfo().name.empty() ? 0 : 2;
    });
    EXPECT_EQ(empty, 0);
}


TEST_F(GreenplumDriverResolverTest, TestModeSessionsHearWhichMatcherRuns) {
    AppConfigScope config;
    // The scope object holds the configuration for this test; test mode is switched on before the
    // searches that are expected to report their matcher.
    config->SetTestMode(true);
    m_drivers.Install({{kPG}}, {{kDD61}});
    MatchRecorder::InSession([](MatchRecorder& recorder) {
        EXPECT_EQ(GreenplumDriverResolver::LocateOwnBitnessDriver({}).first, kPG);
        EXPECT_EQ(GreenplumDriverResolver::LocateOtherBitnessDriver({}),
                  (std::pair<TString, DriverBitness>{kDD61, DB_32BIT}));
        // One message for each of the two searches, in order to show that both report.
        ASSERT_EQ(recorder.messages.size(), 2u);
        for (const auto& message : recorder.messages) {
            EXPECT_EQ(message.className, TString(u"GreenplumDriverResolver"));
            // Compares the function's address: both bitnesses have to be matched by the same
            // PickDriver.
            EXPECT_EQ(message.matcher, &GreenplumDriverResolver::PickDriver);
        }
    });
}

// With no 32-bit list installed, the search for the other bitness falls back to the 64-bit list
// and reports 64-bit, so a caller must use the returned bitness and not assume 32-bit.
TEST_F(GreenplumDriverResolverTest, WithoutOtherBitnessDriversBothSearchesReadTheOwnList) {
    m_drivers.Install({{kDD61}});
    EXPECT_EQ(GreenplumDriverResolver::LocateOtherBitnessDriver({}),
              (std::pair<TString, DriverBitness>{kDD61, DB_64BIT}));
}

} // namespace
