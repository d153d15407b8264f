/*
 * Checks how DescribeCurrentFailure words each kind of exception: a command exception and a
 * standard one show their own text, while a platform exception and a thrown int end in the same
 * fixed line without any detail.
 */
#include "datasync/cli/CommandProgram.h"
#include "datasync/common/DataSyncException.h"
#include "platform/zyncore/VeltaraException.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace DataSync {
namespace {

template <class Thrower> TString Describe(Thrower thrower) {
    try {
        thrower();
    } catch (...) {
        // DescribeCurrentFailure takes no argument, so it has to be called inside the handler,
        // while the exception is still the current one.
        return DescribeCurrentFailure();
    }
    return TString();
}

TEST(DescribeCurrentFailure, NamesEachKindOfFailureWithItsFinalLine) {
    const TString prefix = u"The Veltara Online sync client command failed";
    EXPECT_EQ(Describe([] { throw DataSyncCommandException(16, u"bad"); }),
              prefix + u" to execute command due to the following error: bad");
    EXPECT_EQ(Describe([] { throw std::runtime_error("disk full"); }),
              prefix + u" to execute command due to std exception: disk full");
    // The platform's exceptions are no standard exceptions: the unexpected-exception line.
    EXPECT_EQ(Describe([] { throw VeltaraException(TString(u"platform")); }),
              prefix + u" due to unexpected exception.");
    EXPECT_EQ(Describe([] { throw 7; }), prefix + u" due to unexpected exception.");
}

} // namespace
} // namespace DataSync
