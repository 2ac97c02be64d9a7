/*
 * Holds the entries in one list ordered by use, with two hash maps of iterators into it, by seq
 * and by class and id. The list and both maps change together under mutex_, so each entry is
 * reachable both ways. Lookups also reorder the list, so they need the lock as much as writes do.
 * The saves_ counter lets a put from a slow read be recognised and dropped.
 */
#include "backend/RecordCache.h"

namespace backend {

std::string RecordCache::idKey(const std::string& className, const std::string& objectId) {
    std::string key;
    key.reserve(className.size() + 1 + objectId.size());
    key += className;
    // Without it, class "ab" with id "c" and class "a" with id "bc" would share a key.
    key += '\0'; // neither a class name nor an object id holds one
    key += objectId;
    return key;
}

RecordCache::Ptr RecordCache::bySeq(int64_t seq) {
    std::lock_guard lock(mutex_);
    auto it = bySeq_.find(seq);
    if (it == bySeq_.end()) return nullptr;
    // splice relinks the node without copying it, so the iterators in both maps stay valid.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->record;
}

void RecordCache::bySeqs(const std::vector<int64_t>& seqs, std::vector<Ptr>& out) {
    out.assign(seqs.size(), nullptr);
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < seqs.size(); ++i) {
        auto it = bySeq_.find(seqs[i]);
        if (it == bySeq_.end()) continue;
        order_.splice(order_.begin(), order_, it->second);
        out[i] = it->second->record;
    }
}

RecordCache::Ptr RecordCache::byId(const std::string& className, const std::string& objectId,
                                   int64_t* seq) {
    const std::string key = idKey(className, objectId);
    std::lock_guard lock(mutex_);
    auto it = byId_.find(key);
    if (it == byId_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    if (seq) *seq = it->second->seq;
    return it->second->record;
}

uint64_t RecordCache::fillEpoch() const {
    std::lock_guard lock(mutex_);
    return saves_;
}

void RecordCache::putSaved(int64_t seq, eng::net::Record record) {
    if (capacity_ == 0 || !record.objectId) return;
    record.writeKey.reset(); // answers to reads never carry one
    auto shared = std::make_shared<const eng::net::Record>(std::move(record));
    std::lock_guard lock(mutex_);
    // Raised under the same lock as the put, so no older read can slip in between.
    ++saves_;
    putLocked(seq, std::move(shared), true);
}

void RecordCache::putRead(int64_t seq, Ptr record, uint64_t epoch) {
    if (capacity_ == 0 || !record || !record->objectId || record->writeKey) return;
    std::lock_guard lock(mutex_);
    // A save of any record counts: a read begun at 7 is dropped once saves_ is 8, which costs only
    // a later read.
    if (epoch != saves_) return;
    putLocked(seq, std::move(record), false);
}

// The caller holds mutex_ and has checked that objectId is set and the capacity is not 0.
void RecordCache::putLocked(int64_t seq, Ptr record, bool fromSave) {
    if (auto held = bySeq_.find(seq); held != bySeq_.end()) {
        order_.splice(order_.begin(), order_, held->second);
        return;
    }
    std::string key = idKey(record->className, *record->objectId);
    auto known = byId_.find(key);
    if (known != byId_.end()) {
        // A read that found an older version than the one held brings nothing.
        if (known->second->seq > seq && !fromSave) return;
        // The old entry must go first, since emplace would leave an existing byId_ key pointing at
        // it.
        eraseLocked(known->second);
    }
    order_.push_front(Entry{seq, std::move(record)});
    bySeq_.emplace(seq, order_.begin());
    byId_.emplace(std::move(key), order_.begin());
    // The new entry is at the front, so eviction from the back cannot reach it.
    while (order_.size() > capacity_)
        eraseLocked(std::prev(order_.end()));
}

// Takes the iterator by value, because erasing from the maps destroys their copies of it. The list
// node goes last, as its record supplies the byId_ key.
void RecordCache::eraseLocked(Order::iterator it) {
    bySeq_.erase(it->seq);
    byId_.erase(idKey(it->record->className, *it->record->objectId));
    order_.erase(it);
}

void RecordCache::forget(const std::string& className, const std::string& objectId) {
    std::lock_guard lock(mutex_);
    // Counts even when nothing is held, since a read under way may carry the older version.
    ++saves_;
    if (auto it = byId_.find(idKey(className, objectId)); it != byId_.end())
        eraseLocked(it->second);
}

void RecordCache::clear() {
    std::lock_guard lock(mutex_);
    ++saves_;
    bySeq_.clear();
    byId_.clear();
    order_.clear();
}

size_t RecordCache::size() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

} // namespace backend
