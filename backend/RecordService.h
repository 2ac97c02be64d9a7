// Records: validated saves (creating, or overwriting with the record's write key), finds and
// counts. Finds ordered by a ranked field without conditions, and counts on a ranked field,
// are answered from the in-memory rank indexes, which follow the store's change log; the records
// they name come from a bounded cache of records (RecordCache) when it holds them.
#pragma once

#include "backend/RankIndex.h"
#include "backend/RecordCache.h"
#include "backend/ServiceSettings.h"
#include "backend/storage/Store.h"
#include "engine/net/Query.h"
#include "engine/net/Record.h"
#include "engine/net/Result.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace backend {

class RecordService {
public:
    /// Loads the rank indexes from the store; throws StoreError when it cannot.
    RecordService(Store& store, const ServiceSettings& settings);

    using Shared = std::vector<RecordCache::Ptr>;

    eng::net::Result<std::vector<eng::net::Record>> find(const eng::net::FindQuery& query);
    /// As find, the records shared with the cache (no copies).
    eng::net::Result<Shared> findShared(const eng::net::FindQuery& query);
    eng::net::Result<int64_t> count(const eng::net::CountQuery& query);

    /// The answers of findShared and count when they can be found without waiting, so that an
    /// event loop may ask: from memory (the rank index, the record cache), or for the board's
    /// reads from a store that reads without waiting (Store::readsWithoutWaiting). None when
    /// waiting would be needed, or the query is one to refuse (ask find or count for why).
    /// Only for a store no other process writes: with shared writers, always none.
    std::optional<Shared> findWithoutWaiting(const eng::net::FindQuery& query);
    std::optional<int64_t> countWithoutWaiting(const eng::net::CountQuery& query);
    /// `record.writeKey` must be the record's write key when it has an object id. The answer to
    /// a create carries the new id and the new write key; no other answer carries a key.
    eng::net::Result<eng::net::Record> save(const eng::net::Record& record);

    /// Applies change log entries from other processes and drops old ones, and has the store
    /// check again whether it reads without waiting; call now and then (the server does every
    /// second). Throws StoreError.
    void maintain();
    /// Records in a ranked field's index (tests and benchmarks).
    int64_t indexedCount(const std::string& className, const std::string& field) const;
    const RecordCache& cache() const { return cache_; }

private:
    using Clock = std::chrono::steady_clock;

    eng::net::Result<Shared> findUnguarded(const eng::net::FindQuery& q);
    eng::net::Result<int64_t> countUnguarded(const eng::net::CountQuery& q);
    eng::net::Result<eng::net::Record> saveUnguarded(const eng::net::Record& r);
    /// The records at [skip, skip + limit) of the order; none only when `mayWait` is false and
    /// the answer would need waiting (for the store, or for the index to catch up). Records read
    /// from the store go into the cache, but for `mayWait` false (a store reading from memory)
    /// only those of the board's first ranks.
    std::optional<Shared> rankWindow(const ClassSpec& cls, const FieldSpec& field, bool descending,
                                     int64_t skip, int64_t limit, bool mayWait);
    /// A record by its object id from the store, into the cache.
    Shared readById(const ClassSpec& cls, const SqlFind& sql);
    /// The rank-ordered find or the find by object id that `q` is, when it is one of those and
    /// valid: the class, the order's field (or none) and the object id (or empty).
    struct BoardRead {
        const ClassSpec* cls = nullptr;
        const FieldSpec* order = nullptr;
        bool descending = false;
        const std::string* objectId = nullptr;
        int64_t skip = 0, limit = 0;
    };
    std::optional<BoardRead> boardRead(const eng::net::FindQuery& q) const;
    /// Makes the indexes include every change committed before `since`.
    void ensureFresh(Clock::time_point since);
    void syncLocked();
    void reloadLocked();
    RankIndex* index(const std::string& cls, const std::string& field) const;
    int64_t now() const;
    void logError(const std::string& what, const std::exception& e) const;

    Store& store_;
    const ServiceSettings& settings_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<RankIndex>> indexes_;
    RecordCache cache_;
    std::mutex syncMutex_;
    int64_t lastChangeId_ = 0;
    Clock::time_point lastSyncStart_{};
    std::atomic<uint64_t> savesSincePrune_{0};
    std::atomic<int64_t> lastPruneMs_{0};
};

} // namespace backend
