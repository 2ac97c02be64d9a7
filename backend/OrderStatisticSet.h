// A sorted set of (value, seq) keys that also answers "how many keys are smaller than k" and
// "which key is the i-th smallest" in O(log n): sorted blocks of at most 2 * kBlock keys, their
// largest keys for the search, and a Fenwick tree over the block sizes for the counts. Inserts
// and erases move at most one block's keys. Not thread-safe: RankIndex guards it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace backend {

struct RankKey {
    double value = 0;
    /// Sequence number of the record's last save: unique, and earlier saves sort first among
    /// equal values.
    int64_t seq = 0;

    friend auto operator<=>(const RankKey&, const RankKey&) = default;
};

/// The seqs of `keys`, in their order.
inline std::vector<int64_t> seqsOf(const std::vector<RankKey>& keys) {
    std::vector<int64_t> out;
    out.reserve(keys.size());
    for (const RankKey& k : keys)
        out.push_back(k.seq);
    return out;
}

class OrderStatisticSet {
public:
    static constexpr size_t kBlock = 1024;

    /// Replaces the contents with `sorted`, which must be in ascending order without repeats.
    void assignSorted(std::vector<RankKey> sorted);
    /// False when the key was present already.
    bool insert(const RankKey& key);
    /// False when the key was not present.
    bool erase(const RankKey& key);
    void clear();

    size_t size() const { return size_; }
    bool contains(const RankKey& key) const;
    /// Keys strictly smaller than `key`.
    size_t countLess(const RankKey& key) const;
    /// Keys whose value is strictly smaller / strictly greater than `value`.
    size_t countValueLess(double value) const;
    size_t countValueGreater(double value) const;
    /// The `index`-th smallest key (0-based); index < size().
    const RankKey& at(size_t index) const;

private:
    void rebuildSummary();
    size_t prefixCount(size_t blocks) const; // keys in blocks [0, blocks)
    size_t blockFor(const RankKey& key) const;

    std::vector<std::vector<RankKey>> blocks_;
    std::vector<RankKey> maxima_; // largest key of each block
    std::vector<size_t> fenwick_; // 1-based Fenwick tree over block sizes
    size_t size_ = 0;
};

} // namespace backend
