/*
 * Checks how Pull moves tuples from a source into a sink: it inserts in source order, commits at
 * the end, and skips the commit when an insert throws. A recording sink keeps the ids and counts
 * commits, while generated, empty, missing and null-handing sources supply the input.
 */
#include "platform/zyndata/TupleSink.h"

#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/EmptyTupleSource.h"
#include "platform/zyndata/testing/GeneratedTupleSource.h"

#include <gtest/gtest.h>

namespace {

class RecordingSink : public TupleSink {
public:
    std::vector<std::int64_t> ids;
    int commits = 0;
    // The sample ids start at 0, so -1 matches none of them and no insert fails by default.
    std::int64_t failAt = -1;

    void InsertTuple(const TupleRef& tuple) override {
        const std::int64_t id = tuple->GetDataValue(0).GetInt();
        if (id == failAt)
            VeltaraException(u"insert failed").Throw();
        // Reached only when the id is accepted, so a failing id is absent: failAt 2 leaves 0 and
        // 1.
        ids.push_back(id);
    }
    void Commit() override { ++commits; }
};

TEST(TupleSink, PullInsertsEveryTupleInOrderThenCommitsOnce) {
    RefCntPtr<RecordingSink> sink(new RecordingSink);
    EXPECT_EQ(sink->Pull(GeneratedTupleSource::MakeSample(5)), 5u);
    EXPECT_EQ(sink->ids, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(sink->commits, 1);
}

TEST(TupleSink, PullOfAnEmptyOrMissingSourceStillCommits) {
    RefCntPtr<RecordingSink> sink(new RecordingSink);
    EXPECT_EQ(sink->Pull(TupleSourceRef(new EmptyTupleSource(GeneratedTupleSource::MakeSampleColumns()))),
              0u);
    EXPECT_EQ(sink->Pull(nullptr), 0u);
    EXPECT_TRUE(sink->ids.empty());
    EXPECT_EQ(sink->commits, 2);
}

TEST(TupleSink, AFailedInsertEndsThePullWithoutCommit) {
    RefCntPtr<RecordingSink> sink(new RecordingSink);
    sink->failAt = 2;
    EXPECT_THROW(sink->Pull(GeneratedTupleSource::MakeSample(5)), VeltaraException);
    EXPECT_EQ(sink->ids, (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(sink->commits, 0);
}

// A source that claims more rows but hands out null: Pull stops instead of looping.
class NullHandingSource : public GeneratedTupleSource {
public:
    NullHandingSource() : GeneratedTupleSource(MakeSampleColumns(), 3, &FillSampleRow) {}
    TupleRef NextTuple() override {
        TupleRef t = GeneratedTupleSource::NextTuple();
        // Row 0 passes and row 1 becomes null, so one tuple is inserted.
        return t && t->GetDataValue(0).GetInt() == 1 ? nullptr : t;
    }
    // Never reports the end, so only the null tuple can stop the pull.
    bool HasMoreTuples() override { return true; }
};

TEST(TupleSink, PullStopsAtANullTuple) {
    RefCntPtr<RecordingSink> sink(new RecordingSink);
    EXPECT_EQ(sink->Pull(TupleSourceRef(new NullHandingSource)), 1u);
    EXPECT_EQ(sink->commits, 1);
}

} // namespace
