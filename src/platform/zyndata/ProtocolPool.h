#pragma once
// The protocols of a session, shared by every connection whose attributes match (the class's
// normaliser and matcher decide), and a cache of buffered query results keyed by connection and query
// text, answered only when the columns asked for are the cached ones. A protocol is handed out only while no
// other connection holds it, so one thread uses a protocol at a time; idle protocols beyond the limit are
// closed, oldest first. A session context holds its pool; ProtocolPool::Get finds it through the
// calling thread's context.

#include "platform/zyncore/IProtocolPool.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/IProtocol.h"
#include "platform/zyndata/IWorkbookEditorProvider.h"

#include <chrono>
#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <vector>

class ProtocolPool : public IProtocolPool {
public:
    struct CacheEntry {
        double seconds = 0;
        std::chrono::system_clock::time_point start{};
        std::size_t bytes = 0;
        std::size_t rows = 0;
    };

    // maxCachedResults 0 caches nothing; memoryLimit (bytes of buffered rows) 0 means no limit. The
    // pool keeps a reference to the provider.
    ProtocolPool(IWorkbookEditorProvider* editorProvider, std::size_t maxProtocols,
                 std::size_t maxCachedResults, std::size_t memoryLimit);
    ~ProtocolPool() override;
    ProtocolPool(const ProtocolPool&) = delete;
    ProtocolPool& operator=(const ProtocolPool&) = delete;

    // The pool of the calling thread's session context; without one, the pool installed with
    // SetCurrent; null when neither exists.
    static ProtocolPool* Get();
    static void SetCurrent(ProtocolPool* pool);

    // A protocol for the attributes: an idle pooled one that matches, else a new one from the
    // registered creator (through ConstructProtocolTask), initialised and pooled.
    ProtocolRef GetProtocol(const ConnectionAttributes& attrs);
    void CloseAllProtocols();
    void CloseProtocol(const TString& protocolId);
    // Closes every pooled protocol that matches the attributes.
    void CloseProtocol(const ConnectionAttributes& attrs);
    std::size_t GetProtocolCount() const;

    // A replay of a cached result, or null.
    TupleSourceRef GetCachedQuery(const ConnectionAttributes& info, const TString& text,
                                  const MetadataRecordList& columns, CacheEntry* entry = nullptr);
    // Reads the whole source into the cache when it fits and returns the source to use instead (a
    // replay of the buffer); a result too large for the limits is read no further than needed and
    // returned as a stream over the rows read plus the rest.
    TupleSourceRef AddCachedQuery(const ConnectionAttributes& info, const TString& text,
                                  TupleSourceRef source, double seconds,
                                  std::chrono::system_clock::time_point start, CacheEntry* entry = nullptr);
    std::size_t GetCachedQueryCount() const;
    void PurgeCache();

    IWorkbookEditorProvider* GetEditorProvider() const { return m_editorProvider.get(); }

private:
    struct Pooled {
        ConnectionAttributes attrs;
        ProtocolRef protocol;
        std::chrono::steady_clock::time_point lastUsed;
    };
    struct CachedResult {
        MetadataRecordList columns;
        std::vector<TupleRef> rows;
        CacheEntry entry;
    };
    using CacheKey = std::pair<TString, TString>;

    static TString KeyOf(const ConnectionAttributes& info);
    void TrimIdleLocked();

    RefCntPtr<IWorkbookEditorProvider> m_editorProvider;
    std::size_t m_maxProtocols;
    std::size_t m_maxCachedResults;
    std::size_t m_memoryLimit;
    mutable std::mutex m_mutex;
    std::list<Pooled> m_protocols;
    std::map<CacheKey, CachedResult> m_cache;
    std::list<CacheKey> m_cacheOrder;
    std::size_t m_cacheBytes = 0;
};
