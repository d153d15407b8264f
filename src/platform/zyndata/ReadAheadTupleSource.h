#pragma once
// Reads another tuple source ahead on a worker thread, in batches through a bounded queue, so that a
// consumer writing elsewhere (an extract into the data engine) works while the next rows are fetched.
// Memory stays bounded: the worker waits while kMaxQueuedBatches batches are unread. Only the worker
// uses the inner source, from construction until the end or Shutdown: nothing else may use it, or
// the protocol it reads from, in that time. A failure of the inner source reaches the consumer after
// the rows read before it. Batches the consumer has read go back to the worker, which releases them:
// rows are freed on the thread that made them.

#include "platform/zyndata/DelegatedTupleSource.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

class ReadAheadTupleSource : public DelegatedTupleSource {
public:
    static constexpr std::size_t kBatchRows = 1024;
    static constexpr std::size_t kMaxQueuedBatches = 8;

    explicit ReadAheadTupleSource(TupleSourceRef inner);
    ~ReadAheadTupleSource() override;

    bool HasMoreTuples() override;
    TupleRef NextTuple() override;
    // Stops the worker after the row it is reading, shuts the inner source down and drops what is queued.
    void Shutdown() override;

private:
    void Run();
    // False when the consumer stopped the reading.
    bool Push(std::vector<TupleRef> batch);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<TupleRef>> m_queue;
    // batches the consumer has read, released by the worker
    std::vector<std::vector<TupleRef>> m_consumed;
    std::exception_ptr m_error;
    bool m_done = false;
    bool m_stop = false;
    std::vector<TupleRef> m_current;
    std::size_t m_position = 0;
    std::thread m_worker;
};
