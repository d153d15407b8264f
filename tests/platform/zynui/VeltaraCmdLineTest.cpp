/*
 * Checks how command-line arguments become a map of options, with anything unusable reported as an
 * error text beside it. Parsing carries on after a bad argument, so one call can return both
 * options and errors.
 */
#include "platform/zynui/VeltaraCmdLine.h"

#include <gtest/gtest.h>

namespace {

TEST(VeltaraCmdLine, NoArgumentsGiveNoOptionsAndNoErrors) {
    std::vector<TString> errors;
    EXPECT_TRUE(VeltaraCmdLine::ParseCmdLine(0, nullptr, errors).empty());
    // The array holds a valid option, but a count of 0 means that it must not be read.
    const char16_t* const one[] = {u"-Root=/x"};
    EXPECT_TRUE(VeltaraCmdLine::ParseCmdLine(0, one, errors).empty());
    EXPECT_TRUE(errors.empty());
}

TEST(VeltaraCmdLine, ReadsOptionsAndSwitchesWithoutRegardToCase) {
    // Only the first equals sign separates name and value, so the root becomes /data/a=b. A switch
    // without one reads as "true".
    const char16_t* const argv[] = {u"-Root=/data/a=b", u"--Verbose", u"--Empty="};
    std::vector<TString> errors;
    const AppOptions::Map options = VeltaraCmdLine::ParseCmdLine(3, argv, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(GetOptionValue(options, u"root"), TString(u"/data/a=b"));
    EXPECT_EQ(GetOptionValue(options, u"VERBOSE"), TString(u"true"));
    // A missing option also reads as an empty string, so presence has to be checked separately.
    EXPECT_TRUE(options.contains(u"Empty"));
    EXPECT_EQ(GetOptionValue(options, u"Empty"), TString());
    EXPECT_EQ(GetOptionValue(options, u"Missing"), TString());
}

TEST(VeltaraCmdLine, ArgumentsThatAreNoOptionsAreReported) {
    // The first has no dash, the second no name before the equals sign, and the third nothing but
    // dashes.
    const char16_t* const argv[] = {u"plain", u"-=x", u"---", u"-Good=1"};
    std::vector<TString> errors;
    const AppOptions::Map options = VeltaraCmdLine::ParseCmdLine(4, argv, errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], TString(u"Unrecognized command-line argument: plain"));
    EXPECT_EQ(options.size(), 1u);
    EXPECT_EQ(GetOptionValue(options, u"good"), TString(u"1"));
}

} // namespace
