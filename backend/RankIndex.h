// The ranks of one ranked field of one class, in memory: counts of greater values and windows
// of the order by that field, safe to read from many threads while one thread applies changes.
//
// Order: ascending by value, or descending by value; in both, records with equal values come
// in the order of their last save (the lower seq first).
#pragma once

#include "backend/OrderStatisticSet.h"

#include <cstdint>
#include <shared_mutex>
#include <vector>

namespace backend {

class RankIndex {
public:
    /// Keys with value strictly greater than `value`.
    int64_t countGreater(double value) const;
    /// The seqs of the records at positions [skip, skip + limit) of the order.
    std::vector<int64_t> window(bool descending, int64_t skip, int64_t limit) const;
    /// The same positions' keys (value and seq).
    std::vector<RankKey> windowKeys(bool descending, int64_t skip, int64_t limit) const;
    int64_t size() const;

    /// Replaces everything (a reload from the store).
    void assign(std::vector<RankKey> sorted);
    /// One save: the record's old key (if it had one) leaves, the new one (if any) enters.
    void replace(const RankKey* oldKey, const RankKey* newKey);

private:
    /// Position `k` of the descending order, as a position of the ascending set.
    size_t descendingToAscending(size_t k) const;

    mutable std::shared_mutex mutex_;
    OrderStatisticSet set_;
};

} // namespace backend
