/*
 * Lends out connected protocols and replays buffered query results, with one mutex guarding both
 * stores. GetProtocol looks for an idle match and otherwise builds a new protocol with the mutex
 * free, then adds it. A reference count of 1 marks a protocol as idle, because the list then holds
 * the only reference; a caller gives one back simply by dropping its own. AddCachedQuery drains a
 * source into rows that GetCachedQuery later replays, and evicts results in the order they were
 * stored.
 */
#include "platform/zyndata/ProtocolPool.h"

#include "platform/zyncore/Log.h"
#include "platform/zyncore/SessionContext.h"
#include "platform/zyndata/BufferedTupleSource.h"
#include "platform/zyndata/ConstructProtocolTask.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/Protocol.h"

#include <algorithm>
#include <atomic>

namespace {

// Not an owning pointer: whoever calls SetCurrent keeps the pool alive. The destructor clears it
// when it still points at the pool being destroyed.
std::atomic<ProtocolPool*> s_current{nullptr};

// An estimate used for the memory limit: a five-character text counts as sizeof(DataValue) plus 5
// * sizeof(char16_t).
std::size_t ApproxBytes(const Tuple& tuple) {
    std::size_t bytes = sizeof(Tuple);
    for (const DataValue& v : tuple.GetDataValues())
        bytes += sizeof(DataValue) + v.GetText().size() * sizeof(char16_t);
    return bytes;
}

// The columns asked for match the cached result's (no columns asked: any result).
bool SameColumns(const MetadataRecordList& cached, const MetadataRecordList& wanted) {
    if (wanted.empty())
        return true;
    if (cached.size() != wanted.size())
        return false;
    // Compared by position, so the same aliases in another order do not match.
    for (std::size_t i = 0; i < cached.size(); ++i)
        if (cached[i].GetRemoteAlias() != wanted[i].GetRemoteAlias())
            return false;
    return true;
}

} // namespace

ProtocolPool::ProtocolPool(IWorkbookEditorProvider* editorProvider, std::size_t maxProtocols,
                           std::size_t maxCachedResults, std::size_t memoryLimit)
    : m_editorProvider(editorProvider), m_maxProtocols(maxProtocols), m_maxCachedResults(maxCachedResults),
      m_memoryLimit(memoryLimit) {}

ProtocolPool::~ProtocolPool() {
    ProtocolPool* self = this;
    // Clears the pointer only if it is still this pool, so destroying an old pool leaves a newer
    // one installed. The exchange writes to its expected value on failure, hence the local copy of
    // this.
    s_current.compare_exchange_strong(self, nullptr);
}

ProtocolPool* ProtocolPool::Get() {
    if (SessionContext::HasSessionContext()) {
        // The session context keeps its pool alive while the thread's context is installed.
        if (auto* pool = dynamic_cast<ProtocolPool*>(SessionContext::Get().GetProtocolPool().get()))
            return pool;
    }
    return s_current.load(std::memory_order_acquire);
}

void ProtocolPool::SetCurrent(ProtocolPool* pool) {
    s_current.store(pool, std::memory_order_release);
}

ProtocolRef ProtocolPool::GetProtocol(const ConnectionAttributes& attrs) {
    ConnectionAttributes normalised = attrs;
    // Pool entries hold normalised attributes, so the request is normalised before it is compared
    // with them.
    Protocol::NormalizeConnectionAttributes(normalised);
    {
        std::lock_guard lock(m_mutex);
        // The count is tested and the new reference taken under the same lock, so two threads
        // calling this cannot both receive the same idle protocol.
        for (Pooled& p : m_protocols) {
            // Held only by the pool: no connection uses it now.
            if (p.protocol->GetRefCount() == 1 && Protocol::MatchesConnection(p.attrs, normalised)) {
                p.lastUsed = std::chrono::steady_clock::now();
                return p.protocol;
            }
        }
    }
    const TString cls = LookupString(attrs, TString(DataConnection::attrClass));
    const Protocol::Registration* registration = Protocol::FindProtocol(cls);
    // Without a usable creator the result goes straight back to the caller: it is not pooled, and
    // InitSession is not called here.
    if (!registration || !registration->creator)
        return Protocol::ConstructProtocol(attrs);
    // Runs with the mutex free, so a slow connection does not block other users of the pool. Two
    // threads asking for the same attributes at once may therefore each create a protocol, and
    // both are pooled.
    ProtocolRef protocol = ConstructProtocolTask::NewProtocol(registration->creator, attrs,
                                                              ProtocolBase::CheckConnectOnThread(attrs));
    // Comes before pooling, so a protocol whose initialisation throws does not enter the list.
    protocol->InitSession();
    std::lock_guard lock(m_mutex);
    m_protocols.push_back({std::move(normalised), protocol, std::chrono::steady_clock::now()});
    // The local reference keeps the new protocol's count above 1, so trimming cannot pick it.
    TrimIdleLocked();
    return protocol;
}

// Call with m_mutex held. Age runs from when a protocol was last handed out, not from when it came
// back. With a limit of 2 and three entries of which one is idle, that one is closed even if the
// busy ones are older.
void ProtocolPool::TrimIdleLocked() {
    while (m_protocols.size() > m_maxProtocols) {
        auto oldest = m_protocols.end();
        for (auto it = m_protocols.begin(); it != m_protocols.end(); ++it)
            if (it->protocol->GetRefCount() == 1 &&
                (oldest == m_protocols.end() || it->lastUsed < oldest->lastUsed))
                oldest = it;
        // Every protocol is in use: the pool grows until some come back.
        if (oldest == m_protocols.end())
            return;
        m_protocols.erase(oldest);
    }
}

// Drops only the pool's references; a protocol still held by a connection lives until that
// connection lets go, but is no longer offered to others.
void ProtocolPool::CloseAllProtocols() {
    std::list<Pooled> closing;
    {
        std::lock_guard lock(m_mutex);
        closing.swap(m_protocols);
    }
    // Released outside the lock: a protocol's destructor may take time or log.
}

void ProtocolPool::CloseProtocol(const TString& protocolId) {
    // Declared before the lock, so it is destroyed after the lock is released and the protocols'
    // destructors run without the mutex.
    std::list<Pooled> closing;
    std::lock_guard lock(m_mutex);
    for (auto it = m_protocols.begin(); it != m_protocols.end();) {
        // Taken before the splice, which moves the node into the other list; advancing it
        // afterwards would walk that list instead.
        auto next = std::next(it);
        if (it->protocol->GetProtocolId() == protocolId)
            closing.splice(closing.end(), m_protocols, it);
        it = next;
    }
}

void ProtocolPool::CloseProtocol(const ConnectionAttributes& attrs) {
    ConnectionAttributes normalised = attrs;
    Protocol::NormalizeConnectionAttributes(normalised);
    // As in the overload by id, declared ahead of the lock so that the references are dropped
    // after unlocking.
    std::list<Pooled> closing;
    std::lock_guard lock(m_mutex);
    for (auto it = m_protocols.begin(); it != m_protocols.end();) {
        auto next = std::next(it);
        if (Protocol::MatchesConnection(it->attrs, normalised))
            closing.splice(closing.end(), m_protocols, it);
        it = next;
    }
}

std::size_t ProtocolPool::GetProtocolCount() const {
    std::lock_guard lock(m_mutex);
    return m_protocols.size();
}

TString ProtocolPool::KeyOf(const ConnectionAttributes& info) {
    ConnectionAttributes normalised = info;
    Protocol::NormalizeConnectionAttributes(normalised);
    std::vector<std::pair<TString, TString>> entries(normalised.begin(), normalised.end());
    // Sorting makes the key independent of the order in which the attributes are iterated.
    std::sort(entries.begin(), entries.end());
    TString key;
    for (const auto& [k, v] : entries)
        key += Protocol::FormatKeyValuePair(k, v) + u";";
    return key;
}

TupleSourceRef ProtocolPool::GetCachedQuery(const ConnectionAttributes& info, const TString& text,
                                            const MetadataRecordList& columns, CacheEntry* entry) {
    std::lock_guard lock(m_mutex);
    auto it = m_cache.find({KeyOf(info), text});
    // A result stored under the same text but with other columns counts as a miss, and entry is
    // left untouched. A hit does not change the eviction order.
    if (it == m_cache.end() || !SameColumns(it->second.columns, columns))
        return {};
    if (entry)
        *entry = it->second.entry;
    return MakeRefCnt<BufferedTupleSource>(it->second.columns, it->second.rows);
}

TupleSourceRef ProtocolPool::AddCachedQuery(const ConnectionAttributes& info, const TString& text,
                                            TupleSourceRef source, double seconds,
                                            std::chrono::system_clock::time_point start, CacheEntry* entry) {
    // With caching off the source is passed through unread, and entry is not filled.
    if (!source || m_maxCachedResults == 0)
        return source;
    const MetadataRecordList columns = source->GetColumns();
    std::vector<TupleRef> rows;
    std::size_t bytes = 0;
    while (source->HasMoreTuples()) {
        TupleRef t = source->NextTuple();
        if (!t)
            break;
        bytes += ApproxBytes(*t);
        rows.push_back(std::move(t));
        if (m_memoryLimit != 0 && bytes > m_memoryLimit)
            // Too large to keep: hand out what was read, then the rest of the stream.
            return MakeRefCnt<BufferedTupleSource>(columns, std::move(rows), source);
    }
    // Takes copies of the columns and rows, because both are used again for the replay returned at
    // the end.
    CachedResult result{
        columns, rows, CacheEntry{seconds, start, bytes, rows.size()}
    };
    if (entry)
        *entry = result.entry;
    const CacheKey key{KeyOf(info), text};
    {
        std::lock_guard lock(m_mutex);
        // A result stored again under the same key replaces the old one: its bytes are subtracted
        // and its place in the order removed, so the map, the order list and the total stay in
        // step.
        if (auto old = m_cache.find(key); old != m_cache.end()) {
            m_cacheBytes -= old->second.entry.bytes;
            m_cache.erase(old);
            m_cacheOrder.remove(key);
        }
        m_cache.emplace(key, std::move(result));
        m_cacheOrder.push_back(key);
        m_cacheBytes += bytes;
        // Evicts from the front, the oldest stored. With a limit of 100 bytes, 60 cached and 50
        // added, the total of 110 drops the 60 and leaves 50. The new result survives, since it
        // passed the limit on its own and at least one result is allowed.
        while (!m_cacheOrder.empty() && (m_cache.size() > m_maxCachedResults ||
                                         (m_memoryLimit != 0 && m_cacheBytes > m_memoryLimit))) {
            auto victim = m_cache.find(m_cacheOrder.front());
            m_cacheBytes -= victim->second.entry.bytes;
            m_cache.erase(victim);
            m_cacheOrder.pop_front();
        }
    }
    return MakeRefCnt<BufferedTupleSource>(columns, std::move(rows));
}

std::size_t ProtocolPool::GetCachedQueryCount() const {
    std::lock_guard lock(m_mutex);
    return m_cache.size();
}

void ProtocolPool::PurgeCache() {
    std::lock_guard lock(m_mutex);
    m_cache.clear();
    m_cacheOrder.clear();
    // Reset along with the containers, or later inserts would evict against bytes no longer held.
    m_cacheBytes = 0;
}
