/*
 * Tests two wrappers around a tuple source, one that renames chosen columns and one that only
 * forwards. Both are laid over a generated sample, and names, types and rows are compared through
 * the wrapper and on the inner source.
 */
#include "platform/zyndata/RebindingTupleSource.h"

#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/DelegatedTupleSource.h"
#include "platform/zyndata/testing/GeneratedTupleSource.h"

#include <gtest/gtest.h>

namespace {

TEST(RebindingTupleSource, RenamesTheMappedColumnsOnly) {
    TupleSourceRef inner = GeneratedTupleSource::MakeSample(2);
    // A mapping for a column the source does not have is ignored, not refused.
    RebindingTupleSource rebound(inner, {
                                            {u"label",   u"Caption"},
                                            {u"missing", u"x"      }
    });
    ASSERT_EQ(rebound.GetColumnCount(), 6u);
    EXPECT_EQ(rebound.GetColumnKey(2), u"Caption");
    EXPECT_EQ(rebound.GetColumns()[2].GetRemoteAlias(), u"Caption");
    EXPECT_EQ(rebound.GetColumnKey(0), u"id");
    EXPECT_EQ(rebound.GetColumnDataType(2), DT_STRING);
    // The inner source keeps its own names.
    EXPECT_EQ(inner->GetColumnKey(2), u"label");
    ASSERT_TRUE(rebound.HasMoreTuples());
    EXPECT_EQ(rebound.NextTuple()->GetDataValue(0).GetInt(), 0);
    EXPECT_EQ(rebound.NextTuple()->GetDataValue(0).GetInt(), 1);
    EXPECT_FALSE(rebound.HasMoreTuples());
    // With six columns, 5 is the last valid index.
    EXPECT_THROW(rebound.GetColumnMetadata(6), VeltaraException);
}

TEST(DelegatedTupleSource, ForwardsToItsDelegateAndRefusesNone) {
    TupleSourceRef inner = GeneratedTupleSource::MakeSample(3);
    DelegatedTupleSource delegated(inner);
    EXPECT_EQ(delegated.GetColumnKey(3), u"stamp");
    EXPECT_EQ(delegated.GetColumnDataType(5), DT_DATE);
    delegated.Shutdown();
    EXPECT_FALSE(delegated.HasMoreTuples());
    // The delegate is shared, not copied, so shutting down the wrapper also ends the inner source
    // with its three rows unread.
    EXPECT_FALSE(inner->HasMoreTuples());
    EXPECT_THROW(DelegatedTupleSource(nullptr), VeltaraException);
}

} // namespace
