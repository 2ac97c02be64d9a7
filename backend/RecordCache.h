// A bounded cache of saved records in memory, for the board's reads that the rank index can
// answer without the store: the records of the top and of recently read windows, and records
// looked up by id. Entries are found by seq (what the rank index holds) or by class and object
// id; the least recently used go first when the cache is full.
//
// In step with the store by construction, for a store only this process writes:
// - a seq names one saved version of one record, so an entry found by seq is never stale;
// - every save puts the record it stored, under its new seq, before the save is answered, and
//   a record's entry by id is always the one with the highest seq put;
// - a record read from the store is put by id only when no save was put between the read's
//   start and the put (fillEpoch()), so a slow reader cannot bring back an older version of a
//   record whose newer entry was evicted meanwhile;
// - a save that fails (perhaps after its commit) drops the record's entry, which counts as a
//   save for the readers under way;
// - a reload of the ranks (records changed outside saves) clears it.
// With other processes writing to the same database, their saves reach this process only
// through the change log, so lookups by id could be stale: the record service then does not
// use the cache for them.
#pragma once

#include "engine/net/Record.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace backend {

class RecordCache {
public:
    using Ptr = std::shared_ptr<const eng::net::Record>;

    /// `capacity` 0: caches nothing.
    explicit RecordCache(size_t capacity) : capacity_(capacity) {}

    /// The version saved under `seq`, if held.
    Ptr bySeq(int64_t seq);
    /// bySeq() for each of `seqs` under one lock (a board window is tens of records, read by
    /// every event loop at once): `out[i]` is the version saved under `seqs[i]`, or null.
    void bySeqs(const std::vector<int64_t>& seqs, std::vector<Ptr>& out);
    /// The latest version of a record, if held; its seq in `seq`.
    Ptr byId(const std::string& className, const std::string& objectId, int64_t* seq = nullptr);

    /// A record a save has just stored under `seq`.
    void putSaved(int64_t seq, eng::net::Record record);
    /// What fillEpoch() was when a read from the store began.
    uint64_t fillEpoch() const;
    /// A record read from the store (found under `seq`), the read having begun at `epoch`;
    /// shared with the reader's answer, so it must carry no write key.
    void putRead(int64_t seq, Ptr record, uint64_t epoch);
    /// Drops a record whose save failed: the store may or may not hold the new version.
    void forget(const std::string& className, const std::string& objectId);
    void clear();

    size_t size() const;
    size_t capacity() const { return capacity_; }

private:
    struct Entry {
        int64_t seq;
        Ptr record;
    };
    using Order = std::list<Entry>; // most recently used first

    static std::string idKey(const std::string& className, const std::string& objectId);
    void putLocked(int64_t seq, Ptr record, bool fromSave);
    void eraseLocked(Order::iterator it);

    const size_t capacity_;
    mutable std::mutex mutex_;
    Order order_;
    std::unordered_map<int64_t, Order::iterator> bySeq_;
    std::unordered_map<std::string, Order::iterator> byId_;
    uint64_t saves_ = 0;
};

} // namespace backend
