/*
 * Tests a source that reads another one ahead of its consumer, on a worker thread and through a
 * bounded queue of batches. The recording inner source counts its rows, notes the threads that
 * call it and can throw at a chosen row, which makes order, thread use, failure and early stop
 * visible. The worker and the test both reach the recorder, so what changes in it is atomic or
 * guarded by the mutex.
 */
#include "platform/zyndata/ReadAheadTupleSource.h"

#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/testing/GeneratedTupleSource.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Counts its rows in column 0, records the threads that read it and can fail at a row.
class Recording : public ProtocolTupleSource {
public:
    Recording(std::uint64_t rows, std::uint64_t failAt)
        : ProtocolTupleSource({MetadataRecord(MetadataRecord::MC_COLUMN, u"n", 0, DT_INTEGER)}), m_rows(rows),
          m_failAt(failAt) {}
    bool HasMoreTuples() override {
        Note();
        return !m_shut && m_next < m_rows;
    }
    TupleRef NextTuple() override {
        Note();
        // Checked before the counter moves: with 3000, rows 0 to 2999 come out first and the
        // position stays at the failing row.
        if (m_next == m_failAt)
            VeltaraException(u"the driver lost the row").Throw();
        return MakeRefCnt<Tuple>(
            std::vector<DataValue>{DataValue::MakeInt(static_cast<std::int64_t>(m_next++))});
    }
    void Shutdown() override {
        Note();
        m_shut = true;
        ++shutdowns;
    }
    // Returns a copy made under the lock, so the caller never walks the set while the worker adds
    // to it.
    std::set<std::thread::id> Threads() {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }
    // Does not call Note, or the test's own thread would show up among the readers.
    std::uint64_t Read() const { return m_next; }
    std::atomic<int> shutdowns{0};

private:
    void Note() {
        std::lock_guard lock(m_mutex);
        m_threads.insert(std::this_thread::get_id());
    }
    std::uint64_t m_rows;
    std::uint64_t m_failAt;
    std::atomic<std::uint64_t> m_next{0};
    std::atomic<bool> m_shut{false};
    std::mutex m_mutex;
    std::set<std::thread::id> m_threads;
};

// The largest 64-bit value, a row index that no test reaches.
constexpr std::uint64_t kNever = ~std::uint64_t{0};

} // namespace

TEST(ReadAheadTupleSource, HandsOutEveryRowInOrderAndReadsTheInnerSourceOnlyOnItsWorker) {
    // No row, a single row, one exact batch, and three times what the queue can hold with 7 rows
    // left over.
    for (std::uint64_t rows :
         {std::uint64_t{0}, std::uint64_t{1}, ReadAheadTupleSource::kBatchRows,
          ReadAheadTupleSource::kBatchRows * ReadAheadTupleSource::kMaxQueuedBatches * 3 + 7}) {
        auto inner = MakeRefCnt<Recording>(rows, kNever);
        auto ahead = MakeRefCnt<ReadAheadTupleSource>(inner);
        EXPECT_EQ(ahead->GetColumnCount(), 1u);
        std::uint64_t expected = 0;
        while (ahead->HasMoreTuples())
            ASSERT_EQ(ahead->NextTuple()->GetDataValue(0).GetInt(), static_cast<std::int64_t>(expected++));
        EXPECT_EQ(expected, rows);
        EXPECT_FALSE(ahead->NextTuple());
        EXPECT_GE(inner->shutdowns.load(), 1) << "the worker ends the inner source";
        // One thread, and not this one: the reads and the shutdown all came from the worker.
        const auto threads = inner->Threads();
        EXPECT_EQ(threads.size(), 1u);
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    }
}

TEST(ReadAheadTupleSource, AFailureArrivesAfterTheRowsBeforeIt) {
    auto ahead = MakeRefCnt<ReadAheadTupleSource>(MakeRefCnt<Recording>(5000, 3000));
    std::uint64_t read = 0;
    try {
        while (ahead->HasMoreTuples()) {
            ahead->NextTuple();
            // Reached only when a row was handed out without an exception, so the count stops at
            // the rows before the failure.
            ++read;
        }
        FAIL() << "no failure";
    } catch (const VeltaraException& e) {
        EXPECT_EQ(e.GetConcatenatedMessages(), TString(u"the driver lost the row"));
    }
    EXPECT_EQ(read, 3000u);
    // The failure is thrown once; after it the source is simply at its end.
    EXPECT_FALSE(ahead->HasMoreTuples());
}

TEST(ReadAheadTupleSource, StoppingEarlyEndsTheWorkerWithoutReadingTheRest) {
    auto inner = MakeRefCnt<Recording>(10'000'000, kNever);
    {
        auto ahead = MakeRefCnt<ReadAheadTupleSource>(inner);
        ASSERT_TRUE(ahead->HasMoreTuples());
        ahead->NextTuple();
        ahead->Shutdown();
        EXPECT_FALSE(ahead->HasMoreTuples());
        // Checked straight after Shutdown with no waiting, so the worker must be finished when
        // that call returns.
        EXPECT_EQ(inner->shutdowns.load(), 1);
    }
    // bounded read-ahead: at most the queue, the batch being filled and the one handed out
    EXPECT_LE(inner->Read(),
              ReadAheadTupleSource::kBatchRows * (ReadAheadTupleSource::kMaxQueuedBatches + 2));
}
