#include "backend/RankIndex.h"

#include <algorithm>
#include <mutex>

namespace backend {

int64_t RankIndex::countGreater(double value) const {
    std::shared_lock lock(mutex_);
    return int64_t(set_.countValueGreater(value));
}

int64_t RankIndex::size() const {
    std::shared_lock lock(mutex_);
    return int64_t(set_.size());
}

size_t RankIndex::descendingToAscending(size_t k) const {
    // The descending order lists the groups of equal values from the top, but inside a group
    // keeps ascending seq. The key at ascending position n-1-k has the right value; its group
    // starts at `less` in the ascending set and at `greater` in the descending order.
    const size_t n = set_.size();
    const double v = set_.at(n - 1 - k).value;
    const size_t less = set_.countValueLess(v);
    const size_t greater = set_.countValueGreater(v);
    return less + (k - greater);
}

std::vector<RankKey> RankIndex::windowKeys(bool descending, int64_t skip, int64_t limit) const {
    std::shared_lock lock(mutex_);
    std::vector<RankKey> out;
    const int64_t n = int64_t(set_.size());
    if (skip < 0 || limit <= 0 || skip >= n) return out;
    const int64_t end = std::min(n, skip + limit);
    out.reserve(size_t(end - skip));
    for (int64_t k = skip; k < end; ++k) {
        size_t pos = descending ? descendingToAscending(size_t(k)) : size_t(k);
        out.push_back(set_.at(pos));
    }
    return out;
}

std::vector<int64_t> RankIndex::window(bool descending, int64_t skip, int64_t limit) const {
    return seqsOf(windowKeys(descending, skip, limit));
}

void RankIndex::assign(std::vector<RankKey> sorted) {
    OrderStatisticSet fresh;
    fresh.assignSorted(std::move(sorted));
    std::unique_lock lock(mutex_);
    std::swap(set_, fresh);
}

void RankIndex::replace(const RankKey* oldKey, const RankKey* newKey) {
    std::unique_lock lock(mutex_);
    if (oldKey) set_.erase(*oldKey);
    if (newKey) set_.insert(*newKey);
}

} // namespace backend
