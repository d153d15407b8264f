// The server-collation record: the resolved collation replaces the stored one and is logged under the
// caller's name; a failing look-up keeps the old one.
#include "connectors/common/LogServerCollation.h"

#include "platform/zyncore/VeltaraException.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// The look-up ignores its argument and returns a fixed collation, so the result can come from
// nowhere else. The capture is created first because it has to be in place when the message is
// written.
TEST(LogServerCollation, ReplacesTheStoredCollationAndLogsTheNameAsGiven) {
    LogCapture log;
    const Collation german(u"LDE_S2", 0);
    std::unique_ptr<Collation> stored = std::make_unique<Collation>(u"LEN_RUS", 0);
    LogServerCollation([&](const TString&) { return german; }, u" de_DE \"x\"", stored);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, german);
    // The name's leading space and inner quotes appear unescaped between the message's own quotes.
    EXPECT_TRUE(log.Contains(u"Server collation \" de_DE \"x\"\" recognized as " + german.GetDescription()));

    // A null pointer is valid input too: the collation is created rather than replaced.
    std::unique_ptr<Collation> empty;
    LogServerCollation([&](const TString&) { return german; }, u"de", empty);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, german);
}

// The look-up's exception reaches the caller, and the stored collation must not be reset before
// the look-up has succeeded.
TEST(LogServerCollation, AFailingLookupKeepsTheOldCollation) {
    std::unique_ptr<Collation> stored = std::make_unique<Collation>(u"LEN_RUS", 0);
    EXPECT_THROW(
        LogServerCollation([](const TString&) -> Collation { throw VeltaraException(u"no such locale"); },
                           u"xx", stored),
        VeltaraException);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetName(), TString(u"LEN_RUS"));
}

} // namespace
