#include "platform/zyndata/ReadAheadTupleSource.h"

#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"

ReadAheadTupleSource::ReadAheadTupleSource(TupleSourceRef inner) : DelegatedTupleSource(std::move(inner)) {
    m_worker = std::thread([this] { Run(); });
}

ReadAheadTupleSource::~ReadAheadTupleSource() {
    try {
        Shutdown();
    } catch (const VeltaraException& e) {
        LogMessage(3, u"ReadAheadTupleSource::~ReadAheadTupleSource : " + e.CollateMessagesForLog());
    } catch (...) {
        LogMessage(3, u"ReadAheadTupleSource::~ReadAheadTupleSource : the inner source failed to stop");
    }
}

bool ReadAheadTupleSource::Push(std::vector<TupleRef> batch) {
    std::vector<std::vector<TupleRef>> consumed;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stop || m_queue.size() < kMaxQueuedBatches; });
        if (m_stop)
            return false;
        m_queue.push_back(std::move(batch));
        consumed.swap(m_consumed);
        m_changed.notify_all();
    }
    // released here, outside the lock: the rows the consumer is done with
    return true;
}

void ReadAheadTupleSource::Run() {
    const TupleSourceRef& inner = GetDelegate();
    std::exception_ptr error;
    std::vector<TupleRef> batch;
    batch.reserve(kBatchRows);
    bool open = true;
    try {
        while (open && inner->HasMoreTuples()) {
            TupleRef tuple = inner->NextTuple();
            if (!tuple)
                break;
            batch.push_back(std::move(tuple));
            if (batch.size() == kBatchRows) {
                open = Push(std::move(batch));
                batch.clear();
                batch.reserve(kBatchRows);
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    // the rows read before a failure still reach the consumer, then the failure
    if (open && !batch.empty())
        Push(std::move(batch));
    try {
        // the worker ends the inner source itself: after the end nothing else touches it
        inner->Shutdown();
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    std::lock_guard lock(m_mutex);
    m_error = error;
    m_done = true;
    m_changed.notify_all();
}

bool ReadAheadTupleSource::HasMoreTuples() {
    if (m_position < m_current.size())
        return true;
    std::unique_lock lock(m_mutex);
    if (!m_current.empty())
        m_consumed.push_back(std::move(m_current));
    m_current.clear();
    m_changed.wait(lock, [this] { return m_stop || m_done || !m_queue.empty(); });
    if (!m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        m_position = 0;
        m_changed.notify_all();
        return true;
    }
    m_current.clear();
    m_position = 0;
    if (m_error) {
        // once: a source that failed ends after the failure
        std::exception_ptr error = std::exchange(m_error, nullptr);
        lock.unlock();
        std::rethrow_exception(error);
    }
    return false;
}

TupleRef ReadAheadTupleSource::NextTuple() {
    if (!HasMoreTuples())
        return TupleRef();
    // a copy: the batch keeps its reference and goes back to the worker, so the rows are freed on the
    // thread that made them (frees across threads contend for the allocator's arena)
    return m_current[m_position++];
}

void ReadAheadTupleSource::Shutdown() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
        m_changed.notify_all();
    }
    if (m_worker.joinable())
        m_worker.join();
    m_current.clear();
    m_position = 0;
}
