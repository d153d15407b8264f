/*
 * Checks that the text follows errno, empty for 0, and that reading it leaves errno unchanged.
 */
#include "datasync/client/LastErrorText.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

TEST(LastErrorText, IsEmptyWithoutAnErrorAndTheSystemTextOtherwise) {
    errno = 0;
    EXPECT_TRUE(DataSync::GetLastErrorText().isEmpty());
    errno = ENOENT;
    EXPECT_EQ(DataSync::GetLastErrorText(), u"No such file or directory");
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
